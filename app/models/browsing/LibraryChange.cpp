/*
 * Turns one folder event into the reach of its change. A walk through the event, nested batches
 * included, gathers note paths until it meets something wider than a note or an image.
 */
#include "app/models/browsing/LibraryChange.h"

namespace pennwick {

namespace {

// Adds the notes an event touches; false when it reaches beyond single notes.
bool collectTouched(const LibraryEvent& event, std::vector<NotePath>& notes)
{
    switch (event.kind()) {
    case LibraryEvent::Kind::noteRead:
        notes.push_back(event.entry().path);
        return true;
    case LibraryEvent::Kind::noteGone:
        notes.push_back(event.notePath());
        return true;
    // Images name no note, so images alone give an empty list of notes, not whole().
    case LibraryEvent::Kind::imageRead:
    case LibraryEvent::Kind::imageGone:
        return true;
    case LibraryEvent::Kind::batch:
        for (const auto& inner : event.events())
            if (!collectTouched(inner, notes))
                return false;
        return true;
    default:
        return false;
    }
}

}  // namespace

LibraryChange LibraryChange::of(const LibraryEvent& event)
{
    std::vector<NotePath> touched;
    // Paths gathered before the walk stopped are dropped here: two read notes and a folder listing
    // in one batch count as whole.
    if (!collectTouched(event, touched))
        return whole();
    return LibraryChange(std::move(touched));
}

}  // namespace pennwick
