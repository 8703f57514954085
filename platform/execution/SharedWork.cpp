#include "platform/execution/SharedWork.h"

#include "platform/execution/Executor.h"
#include "platform/execution/WorkerPool.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pennwick {

namespace {

// Shared by the caller and the helpers; `work` is only called for a piece taken while
// the caller still waits, so the references it holds are alive then.
struct Pieces {
    std::size_t count = 0;
    std::size_t piece = 1;
    const std::function<void(std::size_t, std::size_t)>* work = nullptr;
    CancelToken cancel;

    std::mutex mutex;
    std::condition_variable idle;
    std::size_t next = 0;
    int inFlight = 0;

    void take()
    {
        for (;;) {
            std::size_t begin;
            {
                std::lock_guard lock(mutex);
                if (next >= count || cancel.isCancelled())
                    return;
                begin = next;
                next = std::min(count, next + piece);
                ++inFlight;
            }
            (*work)(begin, std::min(count, begin + piece));
            {
                std::lock_guard lock(mutex);
                --inFlight;
            }
            idle.notify_all();
        }
    }
};

}  // namespace

int helpersFor(std::size_t count, std::size_t piece)
{
    const std::size_t pieces = (count + piece - 1) / std::max<std::size_t>(piece, 1);
    const int threads = workerPool().maxThreadCount();
    return int(std::min<std::size_t>(pieces, std::size_t(std::max(threads, 1)))) - 1;
}

void shareWork(std::size_t count, std::size_t piece, int helpers,
               const std::function<void(std::size_t, std::size_t)>& work, const CancelToken& cancel)
{
    if (count == 0)
        return;
    auto pieces = std::make_shared<Pieces>();
    pieces->count = count;
    pieces->piece = std::max<std::size_t>(piece, 1);
    pieces->work = &work;
    pieces->cancel = cancel;
    for (int i = 0; i < helpers; ++i)
        concurrentExecutor().post([pieces] { pieces->take(); });
    pieces->take();
    // Nothing is left to take (all taken, or cancelled for good): wait for the pieces
    // still running, then make sure no late helper can take one.
    std::unique_lock lock(pieces->mutex);
    pieces->idle.wait(lock, [&] { return pieces->inFlight == 0; });
    pieces->next = pieces->count;
}

}  // namespace pennwick
