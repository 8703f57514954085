/*
 * Keeps a project in hash containers and carries out the reads and moves the in-memory folder
 * needs. A move first checks the tree, then changes it, then appends events built from the changed
 * tree to a list the caller owns; broadcast() later hands that list to the listeners as one event.
 * Folders, notes and pictures sit in separate containers tied together only by their paths, so
 * whatever moves or removes a folder must treat all three alike. Nothing here takes the lock
 * itself.
 */
#include "app/models/fixture-folder/FixtureTree.h"

#include "core/organizing/ProjectTrash.h"
#include "core/project-model/NoteExcerpt.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {
namespace {

// Older than any file (1684), and within the nanosecond range of an instant.
constexpr Instant distantPast = Instant::fromSeconds(-9'000'000'000);

// Compares depth before name, so a parent always comes before its children: B sorts before A/Deep,
// although A comes first by name.
bool lessByDepth(const FolderPath& a, const FolderPath& b)
{
    if (a.components.size() != b.components.size())
        return a.components.size() < b.components.size();
    return text::less(a.description(), b.description());
}

// `path` with the leading `from` replaced by `to`; `from` contains `path`.
FolderPath rebased(const FolderPath& path, const FolderPath& from, const FolderPath& to)
{
    // Moving A to B/A turns A/Deep into B/A/Deep: the one component of `from` is cut off and the
    // rest is appended to `to`.
    return FolderPath(to.components + path.components.mid(from.components.size()));
}

// Gives the entries that `newKey` names a new key to that key, keeping their values.
template <typename Map, typename NewKey>
void rekey(Map& map, NewKey newKey)
{
    // Renamed entries wait here until the scan ends. Inserting them at once could rehash the map
    // under the iterator, or let the loop meet an entry a second time under its new key.
    std::vector<typename Map::node_type> moved;
    for (auto it = map.begin(); it != map.end();) {
        // Taken before extract(), which leaves `it` unusable for stepping on.
        const auto next = std::next(it);
        if (auto key = newKey(it->first)) {
            auto node = map.extract(it);
            node.key() = std::move(*key);
            moved.push_back(std::move(node));
        }
        it = next;
    }
    // Inserting a node whose key is already in the map drops it with its value, so callers must
    // make sure that the new keys are free.
    for (auto& node : moved)
        map.insert(std::move(node));
}

}  // namespace

// Looks one level deep only. A path without a parent, such as the root, is passed over, and the
// order is that of the hash containers, so use the result for lookups and not for display.
QStringList FixtureFolder::Tree::names(const FolderPath& folder) const
{
    QStringList taken;
    for (const FolderPath& f : folders)
        if (auto parent = f.parent(); parent && *parent == folder)
            taken.append(*f.name());
    for (const auto& [path, stored] : notes)
        if (path.folder == folder)
            taken.append(path.filename);
    return taken;
}

NoteEntry FixtureFolder::Tree::entry(const NotePath& note) const
{
    const auto found = notes.find(note);
    if (found == notes.end())
        return NoteEntry(note, distantPast, distantPast, NotePreview::text({}), NoteColor::none);
    const Stored& s = found->second;
    // The preview is worked out from the text on each call, so a changed text needs no cached
    // excerpt refreshed.
    return NoteEntry(note, s.modified, s.created, NotePreview::text(NoteExcerpt::fromText(s.text, note.title())), s.color);
}

// Lists direct children only. The sorting matters because hash containers iterate in no set order,
// and equal trees should give equal contents.
FolderContents FixtureFolder::Tree::contents(const FolderPath& folder) const
{
    FolderContents c;
    for (const FolderPath& f : folders)
        if (auto parent = f.parent(); parent && *parent == folder)
            c.folders.append(*f.name());
    std::sort(c.folders.begin(), c.folders.end(), [](const QString& a, const QString& b) { return text::less(a, b); });
    for (const auto& [path, stored] : notes)
        if (path.folder == folder)
            c.notes.push_back(entry(path));
    std::sort(c.notes.begin(), c.notes.end(),
              [](const NoteEntry& a, const NoteEntry& b) { return text::less(a.path.filename, b.path.filename); });
    for (const auto& [image, bytes] : images)
        if (image.folder == folder)
            c.images.push_back(image);
    std::sort(c.images.begin(), c.images.end(),
              [](const ImageFile& a, const ImageFile& b) { return text::less(a.filename, b.filename); });
    return c;
}

TrashContents FixtureFolder::Tree::trashContents() const
{
    TrashContents c;
    // The Trash folder itself is left out, so a Trash with nothing in it gives empty contents.
    // Notes lying directly in it do count, and unlike in contents() nothing is sorted.
    for (const FolderPath& f : folders)
        if (ProjectTrash::contains(f) && !(f == ProjectTrash::folder()))
            c.folders.insert(f);
    for (const auto& [path, stored] : notes)
        if (ProjectTrash::contains(path.folder))
            c.notes.push_back(entry(path));
    return c;
}

std::vector<FolderPath> FixtureFolder::Tree::subtree(const FolderPath& folder) const
{
    std::vector<FolderPath> inside;
    for (const FolderPath& f : folders)
        if (folder.contains(f))
            inside.push_back(f);
    std::sort(inside.begin(), inside.end(), lessByDepth);
    return inside;
}

// Each event carries only the direct contents of its folder, so it takes one per folder to
// describe the whole subtree. Parents come first.
std::vector<LibraryEvent> FixtureFolder::Tree::subtreeRead(const FolderPath& folder) const
{
    std::vector<LibraryEvent> events;
    for (const FolderPath& f : subtree(folder))
        events.push_back(LibraryEvent::folderRead(f, contents(f)));
    return events;
}

// The set keeps one copy of each path, so folders that share ancestors can be added in any order
// and more than once.
void FixtureFolder::Tree::insertWithAncestors(const FolderPath& folder)
{
    for (FolderPath& f : folder.ancestors())
        folders.insert(std::move(f));
}

// Sends no event; the caller has to report the change.
void FixtureFolder::Tree::removeSubtree(const FolderPath& folder)
{
    std::erase_if(folders, [&](const FolderPath& f) { return folder.contains(f); });
    std::erase_if(notes, [&](const auto& note) { return folder.contains(note.first.folder); });
    std::erase_if(images, [&](const auto& image) { return folder.contains(image.first.folder); });
}

// Pictures do not count, so removeEmptyHolders() removes a holder that has only pictures left,
// together with them.
bool FixtureFolder::Tree::holdsAnything(const FolderPath& folder) const
{
    return std::any_of(folders.begin(), folders.end(), [&](const FolderPath& f) { return f.parent() == folder; }) ||
           std::any_of(notes.begin(), notes.end(), [&](const auto& note) { return note.first.folder == folder; });
}

// Call this after the item has left `location`, or its holder still counts as full. The first
// holder with something in it ends the walk, since every folder further out holds that one.
void FixtureFolder::Tree::removeEmptyHolders(const ProjectItem& location)
{
    for (const FolderPath& holder : ProjectTrash::enclosingFolders(location)) {
        if (holdsAnything(holder))
            return;
        removeSubtree(holder);
    }
}

// Folders and notes share one set of names, compared without regard to case. `own` is the exact
// present name of the item being moved: One.md may become one.md, but not when another item there
// is called ONE.md.
bool FixtureFolder::Tree::nameTaken(const FolderPath& folder, const QString& name, const std::optional<QString>& own) const
{
    const QStringList taken = names(folder);
    return std::any_of(taken.begin(), taken.end(), [&](const QString& t) {
        return text::equalIgnoringCase(t, name) && !(own && text::equal(t, *own));
    });
}

Expected<void, WriteFailure> FixtureFolder::Tree::move(const ProjectItem& from, const ProjectItem& to,
                                                       std::vector<LibraryEvent>& events)
{
    if (from.isNote() && to.isNote())
        return moveNote(*from.noteIf(), *to.noteIf(), events);
    if (from.isFolder() && to.isFolder())
        return moveFolder(*from.folderIf(), *to.folderIf(), events);
    return {};
}

Expected<void, WriteFailure> FixtureFolder::Tree::moveNote(const NotePath& from, const NotePath& to,
                                                           std::vector<LibraryEvent>& events)
{
    const auto found = notes.find(from);
    // All checks come before the first change, so a refused move leaves the tree and the event
    // list as they were.
    if (found == notes.end() || !folders.contains(to.folder))
        return Unexpected(WriteFailure::missing);
    // In its own folder a note may take another letter case of its own name.
    const std::optional<QString> own = from.folder == to.folder ? std::optional(from.filename) : std::nullopt;
    if (nameTaken(to.folder, to.filename, own))
        return Unexpected(WriteFailure::nameTaken);
    // The value is taken out before erase() destroys it, and put back before entry(to) reads it;
    // otherwise the event would show an empty note from the distant past.
    Stored stored = std::move(found->second);
    notes.erase(found);
    notes.insert_or_assign(to, std::move(stored));
    events.push_back(LibraryEvent::noteGone(from));
    events.push_back(LibraryEvent::noteRead(entry(to)));
    return {};
}

Expected<void, WriteFailure> FixtureFolder::Tree::moveFolder(const FolderPath& from, const FolderPath& to,
                                                             std::vector<LibraryEvent>& events)
{
    const std::optional<FolderPath> parent = to.parent();
    // A target without a parent is refused here too, which makes reading its name below valid.
    if (!folders.contains(from) || !parent || !folders.contains(*parent))
        return Unexpected(WriteFailure::missing);
    const std::optional<QString> own = from.parent() == parent ? from.name() : std::nullopt;
    if (nameTaken(*parent, *to.name(), own))
        return Unexpected(WriteFailure::nameTaken);

    // New paths are collected apart from `folders`, because inserting while erasing in the loop
    // could rehash the set.
    std::unordered_set<FolderPath> movedFolders;
    for (auto it = folders.begin(); it != folders.end();) {
        if (from.contains(*it)) {
            movedFolders.insert(rebased(*it, from, to));
            it = folders.erase(it);
        } else {
            ++it;
        }
    }
    folders.merge(movedFolders);
    rekey(notes, [&](const NotePath& n) -> std::optional<NotePath> {
        return from.contains(n.folder) ? std::optional(NotePath(rebased(n.folder, from, to), n.filename)) : std::nullopt;
    });
    // Pictures go with their folders, so none is left in a folder that is not there.
    rekey(images, [&](const ImageFile& i) -> std::optional<ImageFile> {
        return from.contains(i.folder) ? std::optional(ImageFile(rebased(i.folder, from, to), i.filename)) : std::nullopt;
    });

    // One folderGone stands for everything that was under `from`; no noteGone follows for the
    // single notes. The new places are read only now, after folders, notes and pictures have all
    // been given their new paths.
    events.push_back(LibraryEvent::folderGone(from));
    for (LibraryEvent& e : subtreeRead(to))
        events.push_back(std::move(e));
    return {};
}

void FixtureFolder::Tree::broadcast(std::vector<LibraryEvent> events) const
{
    // A write that changed nothing sends nothing, not even an empty batch.
    if (events.empty())
        return;
    const LibraryEvent event = events.size() == 1 ? std::move(events.front()) : LibraryEvent::batch(std::move(events));
    for (const auto& listener : listeners)
        listener.yield(event);
}

}  // namespace pennwick
