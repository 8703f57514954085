#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace pennwick::testing {

// The application object that event loops and network access need, made once for the
// whole test run.
class QtTestApp final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "pennwick_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

// Registered once for the whole test program, however many files include this.
inline ::testing::Environment* const qtTestApp = ::testing::AddGlobalTestEnvironment(new QtTestApp);

// Runs the event loop until `done` says so, or until a generous limit that only keeps a
// broken test from hanging; reports whether `done` became true.
template <typename Done>
bool runUntil(Done done, int limitMs = 20'000)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(5);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    if (!done())
        loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done();
}

}  // namespace pennwick::testing
