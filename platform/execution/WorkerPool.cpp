#include "platform/execution/WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace pennwick {

QThreadPool& workerPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        qAddPostRoutine([] { workerPool().waitForDone(); });
        return made;
    }();
    return *pool;
}

}  // namespace pennwick
