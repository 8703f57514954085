#include "platform/heap-ahead/HeapThresholds.h"

#include "platform/heap-ahead/tests/ThreadFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace pennwick {
namespace {

using testing::faultsSoFar;

constexpr std::size_t blockBytes = 16 << 20;

// The faults of writing a block of 16 MB taken again after one like it was given back,
// as a note's document is after another was closed.
long faultsOfTheSecondBlock()
{
    for (int round = 0;; ++round) {
        const long before = faultsSoFar();
        void* volatile block = std::malloc(blockBytes);
        std::memset(block, 1, blockBytes);
        std::free(block);
        if (round == 1)
            return faultsSoFar() - before;
    }
}

// Each case runs in a process of its own: the thresholds are the whole process's, and
// glibc moves them as blocks come and go.
void expectKeptIn(bool raised, bool onAThread, bool kept)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    const long pages = long(blockBytes / ::sysconf(_SC_PAGESIZE));
    EXPECT_EXIT(
        {
            if (raised)
                raiseHeapThresholds();
            long faults = 0;
            if (onAThread)
                std::thread([&] { faults = faultsOfTheSecondBlock(); }).join();
            else
                faults = faultsOfTheSecondBlock();
            std::exit(kept == (faults < pages / 10) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HeapThresholds, AFreedBigBlockIsKeptForTheNextOnTheMainThread) { expectKeptIn(true, false, true); }

// A note is read on a thread of its own, whose heap glibc trims on its own.
TEST(HeapThresholds, AFreedBigBlockIsKeptForTheNextOnAnotherThread) { expectKeptIn(true, true, true); }

// What the setting is for: as glibc starts, the block is faulted in a second time.
TEST(HeapThresholds, WithoutThemAFreedBigBlockIsGivenBack) { expectKeptIn(false, true, false); }

}  // namespace
}  // namespace pennwick
