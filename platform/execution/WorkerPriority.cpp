#include "platform/execution/WorkerPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace pennwick {

namespace {

// Each step of niceness takes about a fifth off a thread's share of a busy core.
constexpr int workerNiceness = 5;
constexpr int lowestNiceness = 19;

}  // namespace

void yieldToTheWindow()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // Set from the window's thread, the process's first, not from this thread's own: a
    // thread starts with the niceness of the thread that made it, and a pool grows from
    // its busy, lowered threads, so lowering from there sank each new generation a step
    // further, to where a loaded machine left it almost no time at all.
    errno = 0;
    const int window = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (errno != 0)
        return;
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), std::min(window + workerNiceness, lowestNiceness));
}

}  // namespace pennwick
