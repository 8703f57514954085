/*
 * Checks that an executor runs its jobs one at a time on a thread other than the poster's, keeping
 * the order in which each thread posted them. Promises carry the results back and also order the
 * test's reads after the jobs' writes, so plain vectors suffice. The last two tests let go of the
 * executor early, from outside and from within a job, and expect the jobs already posted to run
 * all the same.
 */
#include "platform/execution/SerialExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace pennwick {
namespace {

TEST(SerialExecutor, RunsJobsOneAtATimeInPostingOrderOffTheCallingThread)
{
    auto executor = SerialExecutor::make(QStringLiteral("test"));
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::promise<std::thread::id> worker;
    std::promise<void> done;
    for (int i = 0; i < 200; ++i) {
        executor->post([&, i] {
            // A nonzero old value means another job is between its fetch_add and fetch_sub, which
            // is an overlap.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            if (i == 0)
                worker.set_value(std::this_thread::get_id());
            EXPECT_TRUE(executor->isCurrent());
            order.push_back(i);  // only the worker touches it
            // Jobs 0, 50, 100 and 150 linger, giving a second job time to overlap if the executor
            // allowed it.
            if (i % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running.fetch_sub(1);
            if (i == 199)
                done.set_value();
        });
    }
    EXPECT_FALSE(executor->isCurrent());
    EXPECT_NE(worker.get_future().get(), std::this_thread::get_id());
    done.get_future().wait();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(SerialExecutor, KeepsEachPostingThreadsOrder)
{
    auto executor = SerialExecutor::make(QStringLiteral("test"));
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            // The posters only post; the appends run on the executor, so seen needs no lock. Jobs
            // of different posters may interleave, hence one list per poster.
            for (int i = 0; i < perThread; ++i)
                executor->post([&, t, i] { seen[t].push_back(i); });
        });
    }
    for (auto& p : posters)
        p.join();
    // Posted after the posters were joined, this job is behind the other 2000 and marks the point
    // where they are done.
    std::promise<void> drained;
    executor->post([&] { drained.set_value(); });
    drained.get_future().wait();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(perThread));
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}

TEST(SerialExecutor, JobsPostedBeforeTheEndStillRunToTheirEnd)
{
    std::promise<void> gate;
    auto opened = gate.get_future().share();
    std::atomic<int> finished{0};
    std::promise<void> all;
    {
        auto executor = SerialExecutor::make(QStringLiteral("test"));
        // Blocks the executor so that the three counting jobs are still queued when the last
        // handle goes at the end of this block.
        executor->post([opened] { opened.wait(); });
        for (int i = 0; i < 3; ++i)
            executor->post([&] {
                if (++finished == 3)
                    all.set_value();
            });
    }  // released while the first job still waits
    gate.set_value();
    // The time limit turns a dropped job into a failure instead of a hang.
    ASSERT_EQ(all.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(finished, 3);
}

TEST(SerialExecutor, MayBeReleasedByItsOwnJob)
{
    auto executor = SerialExecutor::make(QStringLiteral("test"));
    std::promise<void> after;
    // mutable lets the job reset its own captured copy. Whether this or the reset below comes last
    // depends on timing, and either order must work.
    executor->post([owner = executor]() mutable {
        owner.reset();  // may be the last owner, on the worker itself
    });
    // Queued behind the releasing job, it shows that the worker outlives that release.
    executor->post([&after] { after.set_value(); });
    executor.reset();
    ASSERT_EQ(after.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace pennwick
