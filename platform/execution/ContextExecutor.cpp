/*
 * Posts each job to a QObject's thread as a queued call, or drops it once the object is gone.
 */
#include "platform/execution/ContextExecutor.h"

#include "platform/execution/Executor.h"

#include <QMetaObject>

namespace pennwick {

void ContextExecutor::post(Job job)
{
    if (QObject* context = context_.data())
        QMetaObject::invokeMethod(context, std::move(job), Qt::QueuedConnection);
}

}  // namespace pennwick
