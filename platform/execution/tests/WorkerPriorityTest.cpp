#include "platform/execution/Executor.h"
#include "platform/execution/SerialExecutor.h"
#include "platform/execution/WorkerPriority.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace pennwick {
namespace {

int niceness() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); }

// Work off the GUI thread runs below it, so that it cannot hold up the window's frames,
// and the calling thread keeps its own priority.
TEST(WorkerPriority, WorkersRunBelowTheCallingThread)
{
    const int here = niceness();
    std::promise<int> pooled;
    concurrentExecutor().post([&] { pooled.set_value(niceness()); });
    EXPECT_GT(pooled.get_future().get(), here);

    auto serial = SerialExecutor::make(QStringLiteral("test"));
    std::promise<int> inSeries;
    serial->post([&] { inSeries.set_value(niceness()); });
    EXPECT_GT(inSeries.get_future().get(), here);
    EXPECT_EQ(niceness(), here);
}

// A pool grows from its busy threads, and a thread starts as low as the one that made it:
// a worker made by a worker still sits only one step below the window, like any other.
TEST(WorkerPriority, AWorkerMadeByAWorkerSitsNoLowerThanAnyOther)
{
    std::promise<int> direct;
    std::promise<int> nested;
    concurrentExecutor().post([&] {
        direct.set_value(niceness());
        std::thread([&] {
            yieldToTheWindow();
            nested.set_value(niceness());
        }).join();
    });
    EXPECT_EQ(nested.get_future().get(), direct.get_future().get());
}

}  // namespace
}  // namespace pennwick
