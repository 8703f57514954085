#include "platform/execution/FreeHeap.h"

#include <QThreadPool>

#include <malloc.h>

namespace pennwick {

void releaseFreeHeap()
{
    QThreadPool::globalInstance()->start([] { ::malloc_trim(0); });
}

}  // namespace pennwick
