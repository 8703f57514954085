/*
 * Queues the heap trim on workerPool(), so the caller goes on without waiting.
 */
#include "platform/execution/FreeHeap.h"

#include "platform/execution/WorkerPool.h"

#include <QThreadPool>

#include <malloc.h>

namespace pennwick {

void releaseFreeHeap()
{
    workerPool().start([] { ::malloc_trim(0); });
}

}  // namespace pennwick
