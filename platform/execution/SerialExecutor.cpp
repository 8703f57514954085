#include "platform/execution/SerialExecutor.h"

#include "platform/execution/WorkerPriority.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace pennwick {

struct SerialExecutor::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool closing = false;
    std::thread::id worker;
};

namespace {

void runJobs(const std::shared_ptr<SerialExecutor::State>& state, const std::weak_ptr<Executor>& self)
{
    detail::setCurrentExecutor(self);
    yieldToTheWindow();
    {
        std::lock_guard lock(state->mutex);
        state->worker = std::this_thread::get_id();
    }
    for (;;) {
        Executor::Job job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->closing || !state->jobs.empty(); });
            if (state->jobs.empty())
                break;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        job();
        // The job's captures go here, on the worker, before the next job starts.
        job = nullptr;
    }
    detail::setCurrentExecutor({});
}

}  // namespace

std::shared_ptr<SerialExecutor> SerialExecutor::make(const QString& name)
{
    std::shared_ptr<SerialExecutor> executor(new SerialExecutor());
    executor->state_ = std::make_shared<State>();
    std::weak_ptr<Executor> self = executor;
    std::thread thread([state = executor->state_, self] { runJobs(state, self); });
    // Thread names are cut to 15 bytes by the kernel; they only help in a debugger.
    pthread_setname_np(thread.native_handle(), name.left(15).toUtf8().constData());
    thread.detach();
    return executor;
}

SerialExecutor::~SerialExecutor()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->wake.notify_one();
    // The thread is detached and owns its share of the state: it drains the queue and
    // ends on its own, so no caller (the worker included) ever waits for it here.
}

void SerialExecutor::post(Job job)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

bool SerialExecutor::isCurrent() const
{
    std::lock_guard lock(state_->mutex);
    return state_->worker == std::this_thread::get_id();
}

}  // namespace pennwick
