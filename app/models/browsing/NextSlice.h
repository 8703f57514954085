#pragma once

#include "core/project-model/LibraryEvent.h"

#include <cstddef>
#include <deque>

namespace pennwick {

// The work an event brings to a slice: one for the event itself, one for each note it
// puts and one for each subfolder its listings name. Events differ a hundredfold in what
// they hold (a listing of a folder's notes, of an area's folders, one note read apart),
// so slices are measured in this, not in events.
std::size_t sliceWork(const LibraryEvent& event);

// How many of the waiting events the next slice applies, given the work a slice takes
// (`sized`, at least one), the work of every event waiting (`waitingWork`) and whether
// the library holds no note yet. No more work than `sized` unless one event alone brings
// more: at least one event.
std::size_t nextSliceEvents(const std::deque<LibraryEvent>& waiting, std::size_t sized, std::size_t waitingWork,
                            bool first);

}  // namespace pennwick
