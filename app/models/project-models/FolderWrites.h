#pragma once

#include "core/project-model/WriteAction.h"
#include "core/text/Expected.h"
#include "platform/execution/AsyncTask.h"
#include "platform/execution/CancelToken.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

// The writes of the open project: the one that runs now, the last write queued behind it,
// and the last write that failed and has not been dismissed. A write asked for while
// another runs waits its turn: commands and pictures pasted or dropped into a note run one
// after another in the order they came, none dropped. GUI thread only; each property
// notifies only when it changes (tasks compare by identity).
class FolderWrites final : public QObject {
    Q_OBJECT
public:
    using Task = std::shared_ptr<AsyncTask>;
    // One write, as a rule one port call followed on success by updates of the models.
    // Its token is the write task's: cancelled only through cancel().
    using Operation = std::function<QCoro::Task<Expected<void, WriteFailure>>(CancelToken)>;
    // Called on the GUI thread when a queued addition ends without running.
    using Skipped = std::function<void()>;
    // Asked when a queued command takes its turn, as the folder may have changed while it
    // waited: why it can no longer run, or none.
    using Recheck = std::function<std::optional<WriteFailure>()>;

    explicit FolderWrites(QObject* parent = nullptr);
    // Running tasks are let go, not cancelled.
    ~FolderWrites() override;

    const std::optional<FailedWrite>& failure() const { return failure_; }
    // The main view clears it when its alert is dismissed.
    void setFailure(std::optional<FailedWrite> failure);
    const Task& current() const { return current_; }
    const Task& waiting() const { return waiting_; }

    // Starts the write when none runs or waits and returns its task; otherwise queues it
    // behind them. At its turn a queued write is checked again: a refusal becomes its
    // failure, as if it had run and failed. Cancelled while it waits, it ends unrun.
    Task start(WriteAction action, Operation operation, Recheck recheck = {});
    // Starts a picture addition at once when no write runs, or else queues it behind the
    // running write and the additions queued before it.
    Task enqueue(WriteAction action, Operation operation, Skipped skipped);
    // Cancels the running write and every queued one; returns the write that was
    // running, for the caller to await before it closes the project.
    Task cancel();

signals:
    void failureChanged();
    void currentChanged();
    void waitingChanged();

private:
    Task launch(WriteAction action, Operation operation);
    Task queue(WriteAction action, Operation operation, Recheck recheck, Skipped skipped);
    QCoro::Task<void> run(WriteAction action, Operation operation, CancelToken token);
    QCoro::Task<void> runQueued(Task previous, WriteAction action, Operation operation, Recheck recheck,
                                Skipped skipped, CancelToken token);
    void recordFailure(WriteAction action, WriteFailure reason);
    void setCurrent(Task task);
    void setWaiting(Task task);

    std::optional<FailedWrite> failure_;
    Task current_;
    Task waiting_;
    // Every write queued and not yet ended: one cancelled before its body first ran
    // could not yet pass the cancellation on to those queued before it.
    std::vector<std::weak_ptr<AsyncTask>> queued_;
};

}  // namespace pennwick
