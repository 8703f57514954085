#include "platform/execution/WorkerPriority.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace pennwick {

namespace {

// Each step of niceness takes about a fifth off a thread's share of a busy core.
constexpr int workerNiceness = 5;

}  // namespace

void yieldToTheWindow()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const id_t thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        (void)::setpriority(PRIO_PROCESS, thread, now + workerNiceness);
}

}  // namespace pennwick
