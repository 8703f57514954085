/*
 * Tells whether an event added or removed a note path or an image by comparing the library state
 * before it with the state after it. The constructor sorts the event into named notes, named
 * images and folders, then collects what lies under those folders. happened() later looks up the
 * same names and walks the same folders in the new state, so the object must be built while the
 * old state still stands.
 */
#include "app/browsing/TargetChange.h"

namespace pennwick {

TargetChange::TargetChange(const LibraryState& before, const LibraryEvent& event)
{
    // Must run before the loop below, which walks the folders gathered here.
    note(before, event);
    noteCount_ = before.notes().size();
    imageCount_ = before.images().size();
    for (const FolderPath& top : folders_)
        walk(before, top, [&](const FolderPath& folder) {
            if (auto own = before.notesIn().find(folder); own != before.notesIn().end())
                notesBefore_.insert(own->second.begin(), own->second.end());
            if (auto own = before.imagesIn().find(folder); own != before.imagesIn().end())
                imagesBefore_.insert(own->second.begin(), own->second.end());
        });
}

template <typename Each>
void TargetChange::walk(const LibraryState& state, const FolderPath& top, Each each)
{
    // An explicit stack takes the place of recursion. Each folder is moved out before the pop,
    // because the insert of its subfolders may reallocate the vector.
    std::vector<FolderPath> pending{top};
    while (!pending.empty()) {
        const FolderPath folder = std::move(pending.back());
        pending.pop_back();
        each(folder);
        if (auto below = state.foldersIn().find(folder); below != state.foldersIn().end())
            pending.insert(pending.end(), below->second.begin(), below->second.end());
    }
}

void TargetChange::note(const LibraryState& before, const LibraryEvent& event)
{
    switch (event.kind()) {
    case LibraryEvent::Kind::noteRead:
        notes_.emplace_back(event.entry().path, before.notes().contains(event.entry().path));
        break;
    case LibraryEvent::Kind::noteGone:
        notes_.emplace_back(event.notePath(), before.notes().contains(event.notePath()));
        break;
    // Read and gone are recorded alike: only the presence before the event matters here, and
    // happened() compares it with the presence after.
    case LibraryEvent::Kind::imageRead:
    case LibraryEvent::Kind::imageGone:
        images_.emplace_back(event.image(), before.images().contains(event.image()));
        break;
    case LibraryEvent::Kind::batch:
        for (const auto& inner : event.events())
            note(before, inner);
        break;
    case LibraryEvent::Kind::folderRead:
    case LibraryEvent::Kind::folderGone:
    case LibraryEvent::Kind::folderUnreadable:
        folders_.push_back(event.folder());
        break;
    // The whole tree below the root is compared, since no narrower folder is taken from the event.
    case LibraryEvent::Kind::failed:
        folders_.push_back(FolderPath::root());
        break;
    // Nothing is recorded for these, so on their own they are judged by the two counts alone.
    case LibraryEvent::Kind::trashRead:
    case LibraryEvent::Kind::loaded:
        break;
    }
}

bool TargetChange::happened(const LibraryState& after) const
{
    // Nothing outside the named notes and the walked folders changed, so with the counts
    // equal, nothing new among them means nothing new at all.
    if (after.notes().size() != noteCount_ || after.images().size() != imageCount_)
        return true;
    // If b.md beside a.md became c.md, the count stays 2, but c.md is not in notesBefore_, so the
    // answer is true.
    for (const FolderPath& top : folders_) {
        bool added = false;
        // walk() has no early stop; once something new is found, the flag only spares the lookups
        // in the remaining folders.
        walk(after, top, [&](const FolderPath& folder) {
            if (added)
                return;
            if (auto own = after.notesIn().find(folder); own != after.notesIn().end())
                for (const NotePath& path : own->second)
                    added = added || !notesBefore_.contains(path);
            if (auto own = after.imagesIn().find(folder); own != after.imagesIn().end())
                for (const ImageFile& image : own->second)
                    added = added || !imagesBefore_.contains(image);
        });
        if (added)
            return true;
    }
    // A note named twice in a batch (gone, then read again) counts by its first presence.
    for (const auto& [path, was] : notes_)
        if (after.notes().contains(path) != was)
            return true;
    for (const auto& [image, was] : images_)
        if (after.images().contains(image) != was)
            return true;
    return false;
}

}  // namespace pennwick
