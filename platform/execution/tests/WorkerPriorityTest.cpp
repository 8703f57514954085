#include "platform/execution/Executor.h"
#include "platform/execution/SerialExecutor.h"

#include <gtest/gtest.h>

#include <future>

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

}  // namespace
}  // namespace pennwick
