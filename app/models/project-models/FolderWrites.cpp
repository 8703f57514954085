/*
 * Runs writes one at a time as coroutine tasks. A write that finds the place free is launched and
 * becomes current; otherwise a waiting task is queued, which awaits the queued write before it,
 * then whatever is current, and only then launches the real one. When an uncancelled write ends,
 * it stores its failure, if any, and frees the place, so the next waiting task goes on. Cancelling
 * empties both places at once, so a cancelled task that ends later must leave the shared state
 * alone.
 */
#include "app/models/project-models/FolderWrites.h"

#include "platform/app-log/AppLog.h"

#include <QPointer>

namespace pennwick {
namespace {

const char* actionName(WriteAction action)
{
    // No default label, so a compiler that warns about unhandled enum values points at an action
    // added without a name.
    switch (action) {
    case WriteAction::createNote: return "createNote";
    case WriteAction::createDailyNote: return "createDailyNote";
    case WriteAction::createFolder: return "createFolder";
    case WriteAction::renameNote: return "renameNote";
    case WriteAction::moveNote: return "moveNote";
    case WriteAction::moveNotes: return "moveNotes";
    case WriteAction::renameFolder: return "renameFolder";
    case WriteAction::moveFolder: return "moveFolder";
    case WriteAction::trash: return "trash";
    case WriteAction::putBack: return "putBack";
    case WriteAction::deleteNow: return "deleteNow";
    case WriteAction::emptyTrash: return "emptyTrash";
    case WriteAction::setColor: return "setColor";
    case WriteAction::addImage: return "addImage";
    }
    return "unknown";
}

}  // namespace

FolderWrites::FolderWrites(QObject* parent) : QObject(parent) {}

FolderWrites::~FolderWrites() = default;

void FolderWrites::setFailure(std::optional<FailedWrite> failure)
{
    if (failure == failure_)
        return;
    failure_ = failure;
    emit failureChanged();
}

void FolderWrites::setCurrent(Task task)
{
    if (task == current_)
        return;
    current_ = std::move(task);
    emit currentChanged();
}

void FolderWrites::setWaiting(Task task)
{
    if (task == waiting_)
        return;
    waiting_ = std::move(task);
    emit waitingChanged();
}

FolderWrites::Task FolderWrites::start(WriteAction action, Operation operation, Recheck recheck)
{
    // Behind the queue, too: a command comes after those asked for before it.
    if (current_ || (waiting_ && !waiting_->isFinished()))
        return queue(action, std::move(operation), std::move(recheck), {});
    Task task = launch(action, std::move(operation));
    setCurrent(task);
    return task;
}

FolderWrites::Task FolderWrites::enqueue(WriteAction action, Operation operation, Skipped skipped)
{
    // Only the running write counts here, not the queue. In the gap between one write's end and
    // the next one's turn a new addition therefore goes first, and the queued write finds it as
    // current and waits again.
    if (!current_) {
        Task task = launch(action, std::move(operation));
        setCurrent(task);
        return task;
    }
    return queue(action, std::move(operation), {}, std::move(skipped));
}

FolderWrites::Task FolderWrites::queue(WriteAction action, Operation operation, Recheck recheck, Skipped skipped)
{
    // Taken before setWaiting() replaces it: with A running, B queued and then C, C awaits B, and
    // B awaits A through current.
    Task previous = waiting_;
    Task queued = AsyncTask::start([this, previous, action, operation = std::move(operation),
                                    recheck = std::move(recheck), skipped = std::move(skipped)](CancelToken token) {
        return runQueued(previous, action, operation, recheck, skipped, token);
    });
    // Ended tasks are dropped here, so the list does not grow with every write ever queued.
    std::erase_if(queued_, [](const std::weak_ptr<AsyncTask>& task) { return task.expired() || task.lock()->isFinished(); });
    queued_.push_back(queued);
    setWaiting(queued);
    return queued;
}

FolderWrites::Task FolderWrites::cancel()
{
    Task running = current_;
    if (running) {
        running->cancel();
        setCurrent(nullptr);
    }
    for (const std::weak_ptr<AsyncTask>& queued : queued_)
        if (const Task task = queued.lock())
            task->cancel();
    queued_.clear();
    if (waiting_) {
        waiting_->cancel();
        setWaiting(nullptr);
    }
    return running;
}

FolderWrites::Task FolderWrites::launch(WriteAction action, Operation operation)
{
    return AsyncTask::start([this, action, operation = std::move(operation)](CancelToken token) {
        return run(action, operation, token);
    });
}

// The operation is held by value: a coroutine lambda reads its captures from the lambda object,
// which must live until the write ends.
QCoro::Task<void> FolderWrites::run(WriteAction action, Operation operation, CancelToken token)
{
    QPointer<FolderWrites> self(this);
    const Expected<void, WriteFailure> outcome = co_await operation(token);
    // A cancelled write records nothing: cancel() has already cleared `current`, and
    // another write may have taken its place since.
    if (!self || token.isCancelled())
        co_return;
    if (!outcome)
        recordFailure(action, outcome.error());
    // Last, so that whoever hears of the free place already finds the failure, and may start
    // another write from within the signal.
    setCurrent(nullptr);
}

void FolderWrites::recordFailure(WriteAction action, WriteFailure reason)
{
    // Logged each time, while setFailure() stays silent when the same action fails again for the
    // same reason.
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"write failed: %{public}s %{public}s", {actionName(action), reason}));
    setFailure(FailedWrite{action, reason});
}

QCoro::Task<void> FolderWrites::runQueued(Task previous, WriteAction action, Operation operation, Recheck recheck,
                                          Skipped skipped, CancelToken token)
{
    QPointer<FolderWrites> self(this);
    if (previous) {
        // Cancelling this write while it waits cancels the ones queued before it.
        const auto passOn = token.onCancel([previous] { previous->cancel(); });
        co_await previous->ended();
    }
    // A command that started meanwhile is waited for as well.
    while (self && current_ && !token.isCancelled()) {
        // A copy, since current_ may be cleared while this waits. The loop looks again because
        // another write may have taken the place by then.
        const Task running = current_;
        co_await running->ended();
    }
    if (!self)
        co_return;
    if (token.isCancelled() || current_) {
        if (skipped)
            skipped();
        co_return;
    }
    if (recheck)
        if (const std::optional<WriteFailure> refused = recheck()) {
            recordFailure(action, *refused);
            co_return;
        }
    // The write runs as a task of its own, so current() is not the task the caller got when
    // queueing. Awaiting it keeps the caller's task unfinished until the write has ended, which is
    // what the next one in the queue waits for.
    const Task turn = launch(action, std::move(operation));
    setCurrent(turn);
    co_await turn->ended();
}

}  // namespace pennwick

#include "moc_FolderWrites.cpp"
