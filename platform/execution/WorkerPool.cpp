#include "platform/execution/WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace pennwick {

QThreadPool& workerPool()
{
    // As Qt's own pool: its jobs are waited for when the application object goes, while
    // what they post back to is still there, and the pool itself goes with the statics.
    static QThreadPool pool;
    [[maybe_unused]] static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine([] { workerPool().waitForDone(); });
        return true;
    }();
    return pool;
}

}  // namespace pennwick
