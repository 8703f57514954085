#pragma once

#include "platform/execution/Executor.h"

#include <QString>

#include <memory>

namespace pennwick {

// One worker thread that runs its jobs one at a time, in the order they were posted, each
// to its end. A project folder owns one, so no two of its operations ever interleave.
//
// Destroying it lets the jobs already posted run, then ends the thread. When the last
// owner lets go from inside one of its own jobs, the thread finishes the queue and ends by
// itself instead of joining itself.
class SerialExecutor final : public Executor, public std::enable_shared_from_this<SerialExecutor> {
public:
    static std::shared_ptr<SerialExecutor> make(const QString& name);
    ~SerialExecutor() override;
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    void post(Job job) override;
    // Whether the caller is running on this executor's thread.
    bool isCurrent() const;

    struct State;

private:
    SerialExecutor() = default;
    std::shared_ptr<State> state_;
};

}  // namespace pennwick
