#pragma once

#include "app/views/note-reader/ReaderComposer.h"

#include <memory>
#include <vector>

namespace pennwick {

// Where the readings that went away are destroyed. Freeing a long note's composed document
// and marks holds the thread that does it for tens of milliseconds, so a large reading goes
// to a thread of its own, which the document is moved to first so that its layout's timers
// go with it and stop there.
namespace ReadingDisposal {

// Destroys `reading`, whose document nothing may use any more: at once when it is small,
// otherwise away from the calling thread, which must be the document's own.
void dispose(ComposedReading reading);
// Destroys the parts of one reading together, as one large one: each part of a long note
// may be small, and all of them freed at once hold the thread as long as one document.
void dispose(std::vector<ComposedReading> parts);

// Lets go of `reading`, the whole of a long note whose rest was being added: when this was
// its last holder and it is large, it is destroyed on a pooled thread.
void dispose(std::shared_ptr<const Reading> reading);

// Readings handed over and not yet destroyed.
int pending();

}  // namespace ReadingDisposal

}  // namespace pennwick
