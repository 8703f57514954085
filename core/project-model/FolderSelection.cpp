/*
 * Decides which notes a sidebar selection takes in, and compares and hashes selections.
 */
#include "core/project-model/FolderSelection.h"

namespace pennwick {

FolderPath FolderSelection::targetFolder() const { return kind_ == Kind::folder ? path_ : FolderPath::root(); }

bool FolderSelection::covers(const FolderPath& noteFolder) const
{
    switch (kind_) {
    case Kind::folder:
        // An exact match: notes in subfolders of the selected folder are not covered.
        return noteFolder == path_;
    case Kind::allNotes:
        return !noteFolder.isInTrash();
    case Kind::trash:
        return noteFolder.isInTrash();
    }
    return false;
}

std::size_t FolderSelection::hash() const
{
    Hasher h;
    h.add(static_cast<std::size_t>(kind_));
    // Equality ignores the path for the other kinds, so the hash must too: equal selections need
    // equal hashes.
    if (kind_ == Kind::folder)
        h.add(path_.hash());
    return h.result();
}

bool operator==(const FolderSelection& a, const FolderSelection& b)
{
    return a.kind_ == b.kind_ && (a.kind_ != FolderSelection::Kind::folder || a.path_ == b.path_);
}

}  // namespace pennwick
