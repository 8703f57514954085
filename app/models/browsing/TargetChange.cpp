#include "app/models/browsing/TargetChange.h"

namespace pennwick {

TargetChange::TargetChange(const LibraryState& before, const LibraryEvent& event)
{
    note(before, event);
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
    case LibraryEvent::Kind::failed:
        folders_.push_back(FolderPath::root());
        break;
    case LibraryEvent::Kind::trashRead:
    case LibraryEvent::Kind::loaded:
        break;
    }
}

bool TargetChange::update(WikiTargets& targets, const LibraryState& after) const
{
    bool changed = false;
    // What is gone from below the tops, then what is there now (adding a target already
    // known costs one lookup).
    for (const NotePath& path : notesBefore_)
        if (!after.notes().contains(path))
            changed = targets.removeNote(path) || changed;
    for (const ImageFile& image : imagesBefore_)
        if (!after.images().contains(image))
            changed = targets.removeImage(image) || changed;
    for (const FolderPath& top : folders_) {
        walk(after, top, [&](const FolderPath& folder) {
            if (auto own = after.notesIn().find(folder); own != after.notesIn().end())
                for (const NotePath& path : own->second)
                    changed = targets.addNote(path) || changed;
            if (auto own = after.imagesIn().find(folder); own != after.imagesIn().end())
                for (const ImageFile& image : own->second)
                    changed = targets.addImage(image) || changed;
        });
    }
    // A note there before and after (saved, its links rewritten) changes no target, and
    // is not looked up in them: a rename rewrites a thousand notes at once.
    for (const auto& [path, was] : notes_)
        if (const bool is = after.notes().contains(path); is != was)
            changed = (is ? targets.addNote(path) : targets.removeNote(path)) || changed;
    for (const auto& [image, was] : images_)
        if (const bool is = after.images().contains(image); is != was)
            changed = (is ? targets.addImage(image) : targets.removeImage(image)) || changed;
    return changed;
}

}  // namespace pennwick
