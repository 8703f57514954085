#include "platform/execution/ThreadTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pennwick {
namespace {

// A thread set aside costs it nothing: the time a slice of work is sized from must not
// grow while the thread waits, as it does on a busy machine. Working, it grows.
TEST(ThreadTime, GrowsWhileTheThreadWorksNotWhileItWaits)
{
    const std::int64_t before = threadCpuNanoseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::int64_t slept = threadCpuNanoseconds() - before;
    EXPECT_LT(slept, 100'000'000);

    // Busy for up to five seconds of the clock on the wall, however loaded the machine is.
    const std::int64_t start = threadCpuNanoseconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    volatile std::uint64_t sum = 0;
    while (threadCpuNanoseconds() - start < 20'000'000 && std::chrono::steady_clock::now() < until)
        for (int i = 0; i < 1000; ++i)
            sum = sum + std::uint64_t(i);
    EXPECT_GE(threadCpuNanoseconds() - start, 20'000'000);
}

}  // namespace
}  // namespace pennwick
