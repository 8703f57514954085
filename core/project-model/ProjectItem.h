#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/Relocation.h"
#include "core/project-model/WriteAction.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"
#include "core/text/Json.h"

#include <unordered_set>
#include <variant>

namespace pennwick {

// One note or one folder: the unit of selection, drag and drop, moves and the trash.
class ProjectItem {
public:
    enum class Kind { note, folder };

    static ProjectItem note(NotePath path) { return ProjectItem(std::move(path)); }
    static ProjectItem folder(FolderPath path) { return ProjectItem(std::move(path)); }

    Kind kind() const { return value_.index() == 0 ? Kind::note : Kind::folder; }
    bool isNote() const { return kind() == Kind::note; }
    bool isFolder() const { return kind() == Kind::folder; }
    std::optional<NotePath> notePath() const;
    const NotePath* noteIf() const { return std::get_if<NotePath>(&value_); }
    const FolderPath* folderIf() const { return std::get_if<FolderPath>(&value_); }

    QString description() const;
    // Inside ".trash": a note whose folder starts with it, or a folder that does
    // (the trash folder itself included).
    bool isInTrash() const;
    bool isOrganizable() const;
    Expected<void, WriteFailure> checkTrashable() const;
    Expected<void, WriteFailure> checkInTrash() const;
    // Whether this item may move or be renamed to become `target`.
    Expected<void, WriteFailure> checkMove(const ProjectItem& target) const;

    std::size_t hash() const;
    friend bool operator==(const ProjectItem& a, const ProjectItem& b);
    // Plain text order of the descriptions; a note and a folder with the same
    // description are unordered without being equal.
    friend bool operator<(const ProjectItem& a, const ProjectItem& b);

    // {"note": {"_0": path}} or {"folder": {"_0": path}}.
    QJsonObject toJson() const;
    static Decoded<ProjectItem> fromJson(const QJsonValue& v);

private:
    explicit ProjectItem(NotePath p) : value_(std::move(p)) {}
    explicit ProjectItem(FolderPath p) : value_(std::move(p)) {}
    std::variant<NotePath, FolderPath> value_;
};

namespace WriteActions {
// What the notes relocation that puts each note under its own name into `target` is.
WriteAction movingNotes(const std::unordered_set<NotePath>& notes, const FolderPath& target);
WriteAction forNoteMove(const NotePath& from, const NotePath& to);
WriteAction renaming(const ProjectItem& item);
bool isRename(WriteAction action);
}  // namespace WriteActions

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::ProjectItem);
