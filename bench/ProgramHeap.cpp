// The benchmarks measure the program's code in a process whose heap is set up as the
// program's is, for the subject and its reference alike. PENNWICK_BENCH_HEAP=glibc leaves
// glibc's own setup, as a plain Qt program has it: a reference run that way and the
// subject run the program's way are each measured as they would run on their own.

#include "platform/heap-ahead/HeapArenas.h"
#include "platform/heap-ahead/HeapThresholds.h"

#include <cstdlib>
#include <cstring>

namespace {

const bool raised = [] {
    const char* heap = std::getenv("PENNWICK_BENCH_HEAP");
    if (heap && std::strcmp(heap, "glibc") == 0)
        return false;
    pennwick::raiseHeapThresholds();
    pennwick::shareHeapArenas();
    return true;
}();

}  // namespace
