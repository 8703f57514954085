/*
 * Decides where jobs run. A thread-local weak pointer names the serial executor working on this
 * thread; when it is empty or expired, an event-loop executor made on the thread's first such call
 * is used instead. Concurrent jobs go to workerPool().
 */
#include "platform/execution/Executor.h"

#include "platform/execution/ContextExecutor.h"
#include "platform/execution/WorkerPool.h"
#include "platform/execution/WorkerPriority.h"

#include <QThreadPool>

namespace pennwick {

namespace {

thread_local std::weak_ptr<Executor> serialExecutor;

// One per thread with an event loop; its QObject belongs to that thread.
struct ThreadLoop {
    QObject context;
    std::shared_ptr<ContextExecutor> executor = std::make_shared<ContextExecutor>(&context);
};

class PoolExecutor final : public Executor {
public:
    void post(Job job) override
    {
        workerPool().start([job = std::move(job)] {
            // Lowers the pool thread on its first job; on later ones it returns at once.
            yieldToTheWindow();
            job();
        });
    }
};

}  // namespace

void detail::setCurrentExecutor(std::weak_ptr<Executor> executor) { serialExecutor = std::move(executor); }

std::shared_ptr<Executor> currentExecutorShared()
{
    if (auto serial = serialExecutor.lock())
        return serial;
    thread_local ThreadLoop loop;
    return loop.executor;
}

Executor& currentExecutor() { return *currentExecutorShared(); }

Executor& concurrentExecutor()
{
    static PoolExecutor pool;
    return pool;
}

}  // namespace pennwick
