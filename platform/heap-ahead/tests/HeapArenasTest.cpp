#include "platform/heap-ahead/HeapArenas.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

namespace pennwick {
namespace {

constexpr int threads = 8;

// The arenas of the heap once `threads` threads, all alive at once, each allocated, as
// the workers reading a project's folders do.
int arenasAfterBusyThreads()
{
    std::barrier ready(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            ready.arrive_and_wait();
            void* volatile block = std::malloc(4096);
            std::free(block);
            ready.arrive_and_wait();
        });
    for (std::thread& thread : running)
        thread.join();
    char* text = nullptr;
    std::size_t length = 0;
    FILE* report = ::open_memstream(&text, &length);
    ::malloc_info(0, report);
    std::fclose(report);
    int arenas = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++arenas;
    std::free(text);
    return arenas;
}

// Each case runs in a process of its own: the arenas are the whole process's.
void expectArenas(bool shared, bool atMostTwo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    EXPECT_EXIT(
        {
            if (shared)
                shareHeapArenas();
            std::exit(atMostTwo == (arenasAfterBusyThreads() <= 2) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HeapArenas, ThreadsAllocatingAtOnceShareTwo) { expectArenas(true, true); }

// What the setting is for: as glibc starts, each of those threads takes an arena.
TEST(HeapArenas, WithoutItEachThreadTakesOne) { expectArenas(false, false); }

}  // namespace
}  // namespace pennwick
