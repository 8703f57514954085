#pragma once

#include <sys/resource.h>

namespace pennwick::testing {

// The pages the calling thread has faulted in so far.
inline long faultsSoFar()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace pennwick::testing
