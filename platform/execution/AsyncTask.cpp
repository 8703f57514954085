#include "platform/execution/AsyncTask.h"

namespace pennwick {

std::shared_ptr<AsyncTask> AsyncTask::start(Body body)
{
    std::shared_ptr<AsyncTask> task(new AsyncTask(std::move(body)));
    // The coroutine holds the task while it runs; its own handle is let go at once, so the
    // frame frees itself at the end.
    currentExecutor().post([task] { (void)run(task); });
    return task;
}

QCoro::Task<void> AsyncTask::run(std::shared_ptr<AsyncTask> self)
{
    try {
        co_await self->body_(self->token_);
    } catch (...) {
        // A body reports its failures as values; anything thrown still ends the task.
    }
    self->finish();
}

void AsyncTask::finish()
{
    finished_ = true;
    body_ = nullptr;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& [resume, executor] : waiters)
        executor->post(std::move(resume));
}

void AsyncTask::whenEnded(std::function<void()> handler)
{
    if (finished_) {
        currentExecutor().post(std::move(handler));
        return;
    }
    waiters_.emplace_back(std::move(handler), currentExecutorShared());
}

void AsyncTask::EndAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    task_->waiters_.emplace_back([awaiting] { awaiting.resume(); }, currentExecutorShared());
}

}  // namespace pennwick
