#pragma once

namespace pennwick {

// Gives the heap's free pages back to the system, on a worker thread so the window never
// waits for it: worth it once, after a large open has freed what it read.
void releaseFreeHeap();

}  // namespace pennwick
