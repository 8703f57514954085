/*
 * Maps the place of a note or folder into the Trash and back by adding or dropping the leading
 * ".trash" component, so the former place is read from the path itself. Putting back starts from a
 * selection: the notes the Trash still holds are kept, sorted and paired with their former places,
 * and a free name can then be found for a place. The questions before deleting are worked out from
 * the same TrashState. That state is replaced as a whole by trashRead events, which also filter
 * out paths outside the Trash.
 */
#include "core/organizing/ProjectTrash.h"

#include "core/project-model/NoteName.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {

// Both places go into the hash, matching the equality, which compares both.
std::size_t TrashedItem::hash() const { return Hasher(item.hash()).add(location.hash()).result(); }

bool operator==(const DeletionQuestion& a, const DeletionQuestion& b)
{
    // The kind takes part, so a question about one titled note differs from a plural one even when
    // both count 1.
    return a.kind_ == b.kind_ && text::equal(a.title_, b.title_) && a.count_ == b.count_;
}

const QString& ProjectTrash::name()
{
    static const QString n = QStringLiteral(".trash");
    return n;
}

const FolderPath& ProjectTrash::folder()
{
    // Read by the folder's worker threads, which may still be finishing a read while the
    // program ends: never destroyed.
    static const FolderPath* const f = new FolderPath(QStringList{name()});
    return *f;
}

bool ProjectTrash::contains(const FolderPath& path) { return path.isInTrash(); }

bool ProjectTrash::isTrashed(const ProjectItem& item)
{
    if (const NotePath* note = item.noteIf())
        return contains(note->folder);
    const FolderPath& path = *item.folderIf();
    // The Trash folder has the single component ".trash" and is not itself trashed; ".trash/A" has
    // two and is.
    return contains(path) && path.components.size() > 1;
}

FolderPath ProjectTrash::destinationFolder(const FolderPath& path)
{
    // Works on a copy: "A/B" becomes ".trash/A/B" and the root becomes ".trash". Expects a path
    // from outside the Trash, since one already inside would gain a second ".trash".
    QStringList components = path.components;
    components.prepend(name());
    return FolderPath(std::move(components));
}

ProjectItem ProjectTrash::destination(const ProjectItem& item)
{
    if (const NotePath* note = item.noteIf())
        return ProjectItem::note(NotePath(destinationFolder(note->folder), note->filename));
    return ProjectItem::folder(destinationFolder(*item.folderIf()));
}

std::optional<ProjectItem> ProjectTrash::originalLocation(const ProjectItem& item)
{
    // Must come first: the code below drops the first component without looking at it, which would
    // cut a real folder off a path outside the Trash.
    if (!isTrashed(item))
        return std::nullopt;
    // A note directly in ".trash" is left with no components, so it came from the root.
    if (const NotePath* note = item.noteIf())
        return ProjectItem::note(NotePath(FolderPath(note->folder.components.mid(1)), note->filename));
    return ProjectItem::folder(FolderPath(item.folderIf()->components.mid(1)));
}

// The caller supplies `taken` for the folder that holds `place`; nothing here looks the names up.
// The parent folder never changes, just the last name.
ProjectItem ProjectTrash::putBackTarget(const ProjectItem& place, const QStringList& taken)
{
    if (const NotePath* note = place.noteIf())
        return ProjectItem::note(NotePath(note->folder, NoteName::freeFilename(note->filename, taken)));
    const FolderPath& path = *place.folderIf();
    // The root has neither a parent nor a name, and both are dereferenced below.
    if (path.isRoot())
        return place;
    return ProjectItem::folder(path.parent()->appending(NoteName::freeFolderName(*path.name(), taken)));
}

std::vector<FolderPath> ProjectTrash::enclosingFolders(const ProjectItem& item)
{
    std::optional<FolderPath> start;
    // A note starts at its own folder, a folder at its parent, so a folder item is never listed
    // among its own enclosing folders.
    if (const NotePath* note = item.noteIf())
        start = note->folder;
    else
        start = item.folderIf()->parent();
    std::vector<FolderPath> folders;
    if (!start || !contains(*start))
        return folders;
    // Stopping at two components leaves out ".trash" itself. For ".trash/A/B/n.md" the result is
    // ".trash/A/B", then ".trash/A".
    for (qsizetype n = start->components.size(); n >= 2; --n)
        folders.emplace_back(start->components.mid(0, n));
    return folders;
}

std::vector<TrashedItem> ProjectTrash::itemsToPutBack(const std::unordered_set<NotePath>& selected,
                                                       const TrashState& trash)
{
    std::vector<NotePath> kept;
    // A selection can name notes the Trash does not hold; these are dropped. The folder test also
    // guarantees that originalLocation has a value when it is dereferenced below.
    for (const NotePath& note : selected)
        if (trash.notes.contains(note) && contains(note.folder))
            kept.push_back(note);
    // The set has no defined order, so sorting makes the result repeatable.
    std::sort(kept.begin(), kept.end());
    std::vector<TrashedItem> items;
    items.reserve(kept.size());
    for (const NotePath& note : kept) {
        const ProjectItem location = ProjectItem::note(note);
        items.push_back({*originalLocation(location), location});
    }
    return items;
}

std::optional<DeletionQuestion> ProjectTrash::deletionQuestion(const std::unordered_set<NotePath>& selected,
                                                               const TrashState& trash)
{
    const NotePath* one = nullptr;
    std::int64_t count = 0;
    for (const NotePath& note : selected) {
        if (trash.notes.contains(note)) {
            // Points into `selected`, which stays unchanged here. It is read only when the count
            // is 1, so it is then the single match.
            one = &note;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    if (count == 1)
        return DeletionQuestion::note(one->title());
    return DeletionQuestion::notes(count);
}

std::optional<FolderPath> ProjectTrash::originalFolder(const NotePath& note, const ProjectSearch& search)
{
    // Tested before the search, so a trashed note found by searching is still labelled with its
    // former folder, without ".trash".
    if (contains(note.folder))
        return FolderPath(note.folder.components.mid(1));
    if (search.query.isActive())
        return note.folder;
    return std::nullopt;
}

bool ProjectTrash::showsFolders(const ProjectSearch& search, const FolderSelection& selected)
{
    return search.query.isActive() || selected.kind() == FolderSelection::Kind::trash;
}

bool TrashStates::applying(TrashState& trash, const LibraryEvent& event)
{
    if (event.kind() == LibraryEvent::Kind::batch) {
        bool changed = false;
        // The call stands left of `||` so that it runs for each inner event, even after an earlier
        // one has changed the state.
        for (const LibraryEvent& inner : event.events())
            changed = applying(trash, inner) || changed;
        return changed;
    }
    if (event.kind() != LibraryEvent::Kind::trashRead)
        return false;
    const TrashContents& contents = event.trashContents();
    // Built aside so it can be compared with the old state; an identical read then reports no
    // change.
    TrashState read;
    for (const NoteEntry& entry : contents.notes)
        if (ProjectTrash::contains(entry.path.folder))
            read.notes.insert_or_assign(entry.path, entry);
    // The Trash folder itself is left out, otherwise emptyTrashQuestion would find something to
    // empty in a Trash without items.
    for (const FolderPath& folder : contents.folders)
        if (ProjectTrash::contains(folder) && folder.components.size() > 1)
            read.folders.insert(folder);
    if (read == trash)
        return false;
    trash = std::move(read);
    return true;
}

std::optional<DeletionQuestion> TrashStates::emptyTrashQuestion(const TrashState& trash)
{
    // Empty folders alone still lead to a question, with a note count of 0.
    if (trash.notes.empty() && trash.folders.empty())
        return std::nullopt;
    return DeletionQuestion::emptyTrash(static_cast<std::int64_t>(trash.notes.size()));
}

}  // namespace pennwick
