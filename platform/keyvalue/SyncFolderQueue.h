#pragma once

#include "platform/execution/ContextExecutor.h"
#include "platform/execution/Executor.h"
#include "platform/execution/SerialExecutor.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pennwick {

// The sync folder's disk work, done on a thread of its own, one piece at a time in the
// order it was asked for. The folder is often on a network or a sync tool's mount that can
// stop answering; the GUI thread then waits for a piece only so long, goes on with what it
// knew, and takes the result when it comes. Shared by every store and account in the
// process, so writes and reads of one folder never pass each other.
class SyncFolderQueue {
public:
    // How long a caller on the GUI thread waits before it goes on without the result.
    static constexpr std::chrono::milliseconds patience{250};

    static SyncFolderQueue& shared();

    // Runs `work` after everything asked for before it. Its result, when it comes within
    // `patience`; otherwise none, and `late` gets the result on the GUI thread when it
    // comes, unless `context` is gone by then.
    template <typename T>
    std::optional<T> run(std::function<T()> work, QObject* context, std::function<void(T)> late);

    // Work whose result nobody waits for; the queue stays in order behind it.
    void post(std::function<void()> work) { worker_->post(std::move(work)); }

private:
    SyncFolderQueue();

    std::shared_ptr<SerialExecutor> worker_;
};

template <typename T>
std::optional<T> SyncFolderQueue::run(std::function<T()> work, QObject* context, std::function<void(T)> late)
{
    struct Waiting {
        std::mutex lock;
        std::condition_variable done;
        std::optional<T> result;
        bool givenUp = false;
    };
    auto waiting = std::make_shared<Waiting>();
    // Made here, on the caller's thread, which the late result goes back to.
    auto back = std::make_shared<ContextExecutor>(context);
    post([waiting, work = std::move(work), back, late = std::move(late)]() mutable {
        T value = work();
        std::unique_lock held(waiting->lock);
        if (!waiting->givenUp) {
            waiting->result = std::move(value);
            waiting->done.notify_all();
            return;
        }
        held.unlock();
        if (late)
            back->post([late = std::move(late), value = std::move(value)]() mutable { late(std::move(value)); });
    });
    std::unique_lock held(waiting->lock);
    if (!waiting->done.wait_for(held, patience, [&] { return waiting->result.has_value(); })) {
        waiting->givenUp = true;
        return std::nullopt;
    }
    return std::move(waiting->result);
}

}  // namespace pennwick
