#pragma once

#include "platform/execution/Executor.h"
#include "testing/TestPort.h"

#include <QObject>

#include <coroutine>
#include <vector>

namespace pennwick::testing {

// A port that answers nothing and counts how often it was closed.
class ClosingPort final : public TestPort {
public:
    int closed = 0;

    QString name() const override { return QStringLiteral("Stub"); }
    void close() override { ++closed; }
};

// Something a write's operation waits for until the test opens it.
class Gate {
public:
    struct Awaiter {
        Gate& gate;
        bool await_ready() const noexcept { return gate.opened_; }
        void await_suspend(std::coroutine_handle<> h) { gate.waiters_.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{*this}; }
    bool isWaitedFor() const { return !waiters_.empty(); }
    void open()
    {
        opened_ = true;
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto h : waiters)
            currentExecutor().post([h] { h.resume(); });
    }

private:
    bool opened_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

// Counts a signal's emissions.
struct SignalCount {
    template <typename Sender, typename Signal>
    SignalCount(const Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this] { ++count; });
    }
    QObject context;
    int count = 0;
};

}  // namespace pennwick::testing
