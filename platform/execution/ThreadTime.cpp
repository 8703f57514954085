/*
 * Reads the calling thread's CPU clock as one count: 2 s and 5 ns give 2,000,000,005.
 */
#include "platform/execution/ThreadTime.h"

#include <time.h>

namespace pennwick {

std::int64_t threadCpuNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace pennwick
