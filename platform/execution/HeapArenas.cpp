/*
 * Caps glibc's malloc at two arenas, and trims free heap from Qt's global pool.
 */
#include "platform/execution/HeapArenas.h"

#include <QThreadPool>

#include <malloc.h>

namespace pennwick {

void keepHeapArenasFew() { ::mallopt(M_ARENA_MAX, 2); }

void releaseFreeHeap()
{
    QThreadPool::globalInstance()->start([] { ::malloc_trim(0); });
}

}  // namespace pennwick
