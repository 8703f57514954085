#include "platform/execution/Executor.h"
#include "platform/execution/SerialExecutor.h"
#include "platform/execution/WorkerPriority.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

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

// Qt paints a large fill in pieces on its global pool while the window waits for them:
// after our work has run, every thread of that pool still has the window's priority.
TEST(WorkerPriority, QtsOwnPoolKeepsTheWindowsPriority)
{
    const int here = niceness();
    QThreadPool& qts = *QThreadPool::globalInstance();
    const int threads = qts.maxThreadCount();
    std::vector<std::future<void>> ours;
    for (int i = 0; i < 2 * threads; ++i) {
        auto done = std::make_shared<std::promise<void>>();
        ours.push_back(done->get_future());
        concurrentExecutor().post([done] { done->set_value(); });
    }
    for (auto& job : ours)
        job.get();

    // Every thread of Qt's pool at once, so that any it kept from before is among them.
    std::mutex lock;
    std::condition_variable allThere;
    std::vector<int> seen;
    for (int i = 0; i < threads; ++i)
        qts.start([&] {
            std::unique_lock guard(lock);
            seen.push_back(niceness());
            allThere.notify_all();
            allThere.wait(guard, [&] { return int(seen.size()) == threads; });
        });
    ASSERT_TRUE(qts.waitForDone(30000));
    EXPECT_EQ(seen, std::vector<int>(std::size_t(threads), here));
}

}  // namespace
}  // namespace pennwick
