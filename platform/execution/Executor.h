#pragma once

#include <functional>
#include <memory>

namespace pennwick {

// Somewhere to run a job later. Jobs posted to one executor from one thread start in the
// order they were posted.
class Executor {
public:
    using Job = std::function<void()>;
    virtual ~Executor() = default;
    virtual void post(Job job) = 0;
};

// The executor of the calling thread: the serial executor whose job is running, or else
// the thread's own event loop (the thread must run one for the jobs to start).
Executor& currentExecutor();
std::shared_ptr<Executor> currentExecutorShared();

// The shared pool for work that may run several at once, such as decoding pictures.
Executor& concurrentExecutor();

namespace detail {
// Set by a serial executor's worker while it runs.
void setCurrentExecutor(std::weak_ptr<Executor> executor);
}  // namespace detail

}  // namespace pennwick
