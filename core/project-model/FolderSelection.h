#pragma once

#include "core/project-model/Paths.h"

#include <optional>

namespace pennwick {

// The sidebar's selected row: All Notes, one folder (the root is the project folder
// itself) or the Trash.
class FolderSelection {
public:
    enum class Kind { allNotes, folder, trash };

    static FolderSelection allNotes() { return FolderSelection(Kind::allNotes, {}); }
    static FolderSelection folder(FolderPath path) { return FolderSelection(Kind::folder, std::move(path)); }
    static FolderSelection trash() { return FolderSelection(Kind::trash, {}); }

    Kind kind() const { return kind_; }
    // The folder of a folder selection; none for All Notes and the Trash.
    const FolderPath* folderPath() const { return kind_ == Kind::folder ? &path_ : nullptr; }

    // Where New Note and New Folder write: the folder itself, otherwise the root.
    FolderPath targetFolder() const;
    bool isOutsideTrash() const { return kind_ != Kind::trash; }
    // Whether a note whose folder is `noteFolder` lies in this selection.
    bool covers(const FolderPath& noteFolder) const;

    std::size_t hash() const;
    friend bool operator==(const FolderSelection& a, const FolderSelection& b);

private:
    FolderSelection(Kind k, FolderPath p) : kind_(k), path_(std::move(p)) {}
    Kind kind_;
    FolderPath path_;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::FolderSelection);
