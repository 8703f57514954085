#pragma once

#include "platform/execution/CancelToken.h"
#include "platform/execution/Executor.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace pennwick {

// A piece of asynchronous work started on the calling thread's executor (in practice the
// GUI thread), with its own cancel token. It is a handle with identity: the models keep
// "the running write" as one, cancel it, and await its end. Cancelling only sets the
// token; the body decides where to stop, and its end is still reported.
//
// All members but token() belong to the thread that started the task.
class AsyncTask : public std::enable_shared_from_this<AsyncTask> {
public:
    // The body's captures live until the body has ended.
    using Body = std::function<QCoro::Task<void>(CancelToken)>;

    // The body starts as a job of the calling thread's executor, not inside this call, so
    // the caller can store the handle before any of the body runs.
    static std::shared_ptr<AsyncTask> start(Body body);

    void cancel() const { token_.cancel(); }
    bool isCancelled() const { return token_.isCancelled(); }
    const CancelToken& token() const { return token_; }
    bool isFinished() const { return finished_; }

    class EndAwaiter {
    public:
        explicit EndAwaiter(std::shared_ptr<AsyncTask> task) : task_(std::move(task)) {}
        bool await_ready() const noexcept { return task_->finished_; }
        void await_suspend(std::coroutine_handle<> awaiting);
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<AsyncTask> task_;
    };
    // co_await task->ended(): resumes, on the awaiting executor, once the body has ended.
    // Awaiting an end never fails.
    EndAwaiter ended() { return EndAwaiter(shared_from_this()); }
    // Runs `handler` as a job of the calling thread's executor once the body has ended.
    void whenEnded(std::function<void()> handler);

private:
    explicit AsyncTask(Body body) : body_(std::move(body)) {}
    static QCoro::Task<void> run(std::shared_ptr<AsyncTask> self);
    void finish();

    Body body_;
    CancelToken token_;
    bool finished_ = false;
    std::vector<std::pair<std::function<void()>, std::shared_ptr<Executor>>> waiters_;
};

}  // namespace pennwick
