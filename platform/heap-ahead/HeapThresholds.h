#pragma once

namespace pennwick {

// Opening a big note builds a text document of some ten times the note's size, and
// glibc, left as it starts, gives that memory back to the kernel when the note goes:
// blocks above its mmap threshold (128 KB at first) are unmapped, and its trim threshold
// hands back the heap's free top. The next big note then faults every page in anew, at
// some microseconds a page. glibc raises both thresholds itself as it unmaps blocks, up
// to 32 MB and 64 MB; the program starts them there, first thing.
void raiseHeapThresholds();

}  // namespace pennwick
