#pragma once

namespace pennwick {

// The C library's heap, as a program holding a whole project's notes needs it. glibc
// gives each thread that allocates while another does an arena of its own, up to eight
// per core: the notes of a project are read on worker threads, and what they keep stays
// spread over those arenas, each with the freed room around it that it never gives back.
// Two arenas, one for the GUI thread and one the workers share, keep an open project of
// 20,000 notes in some 2 MB less and its opening's peak in some 5 MB less, at the same
// speed; one arena alone makes the workers wait for each other.
void keepHeapArenasFew();

// Gives the heap's free pages back to the system, on a worker thread so the window never
// waits for it: worth it once, after a large open has freed what it read.
void releaseFreeHeap();

}  // namespace pennwick
