#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

namespace pennwick::testing {

template <typename T>
QCoro::Task<void> storeResult(QCoro::Task<T> task, std::optional<T>* out)
{
    out->emplace(co_await std::move(task));
}

// Runs the event loop until the task has ended; its result. Unlike QCoro::waitFor, for
// results that have no empty state too.
template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::waitFor(storeResult(std::move(task), &out));
    return std::move(*out);
}
inline void awaitTask(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

}  // namespace pennwick::testing
