#include "platform/heap-ahead/HeapThresholds.h"

#include <malloc.h>

namespace pennwick {

void raiseHeapThresholds()
{
    // glibc's own ceilings for the thresholds it moves: DEFAULT_MMAP_THRESHOLD_MAX on a
    // 64-bit system, and twice that for the top it keeps.
    constexpr int mmapThreshold = 32 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, 2 * mmapThreshold);
}

}  // namespace pennwick
