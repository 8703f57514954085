#pragma once

#include "platform/execution/Executor.h"

#include <QObject>
#include <QPointer>

namespace pennwick {

// Runs jobs on the thread of a QObject, through its event loop, as queued calls. Jobs
// still queued when the object is destroyed are dropped. Everything posted to one thread
// this way, by any such executor, runs in posting order (Qt keeps one queue per thread).
class ContextExecutor final : public Executor {
public:
    explicit ContextExecutor(QObject* context) : context_(context) {}
    void post(Job job) override;

private:
    QPointer<QObject> context_;
};

}  // namespace pennwick
