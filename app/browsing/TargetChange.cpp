#include "app/browsing/TargetChange.h"

namespace pennwick {

TargetChange::TargetChange(const LibraryState& before, const LibraryEvent& event)
{
    note(before, event);
    if (wide_) {
        notesBefore_.reserve(before.notes().size());
        for (const auto& [path, entry] : before.notes())
            notesBefore_.insert(path);
        imagesBefore_ = before.images();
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
    case LibraryEvent::Kind::failed:
        wide_ = true;
        break;
    case LibraryEvent::Kind::trashRead:
    case LibraryEvent::Kind::loaded:
        break;
    }
}

bool TargetChange::happened(const LibraryState& after) const
{
    if (wide_) {
        if (after.notes().size() != notesBefore_.size() || after.images() != imagesBefore_)
            return true;
        for (const auto& [path, entry] : after.notes())
            if (!notesBefore_.contains(path))
                return true;
        return false;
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
