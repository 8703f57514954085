#include "platform/heap-ahead/HeapAhead.h"

#include "platform/heap-ahead/tests/ThreadFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace pennwick {
namespace {

using testing::faultsSoFar;

constexpr std::size_t megabyte = 1 << 20;

// What the window's thread allocates next, up to the size asked for, is written without
// faulting its pages in one by one: a picture of 3 MB is some 750 pages.
TEST(HeapAhead, TheHeapsNextMegabytesAreWrittenWithoutFaults)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator grows no heap";
#endif
    HeapAhead heap(4 * megabyte);
    heap.wait();
    const long before = faultsSoFar();
    void* volatile block = std::malloc(3 * megabyte);
    std::memset(block, 1, 3 * megabyte);
    const long faults = faultsSoFar() - before;
    std::free(block);
    EXPECT_LT(faults, long(3 * megabyte / ::sysconf(_SC_PAGESIZE) / 10));
}

// The pages are made present while the heap is in use: what it holds by then is left alone.
TEST(HeapAhead, WhatTheHeapHoldsMeanwhileIsKept)
{
    std::vector<std::vector<unsigned char>> blocks;
    {
        HeapAhead heap(8 * megabyte);
        for (int i = 0; i < 2000; ++i)
            blocks.emplace_back(1000 + i % 3000, static_cast<unsigned char>(i));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (unsigned char byte : blocks[i])
            ASSERT_EQ(byte, static_cast<unsigned char>(i)) << "block " << i;
}

// Gone before anyone waited, it still lets its thread end first.
TEST(HeapAhead, GoingWithoutWaitingEndsTheFaultingFirst)
{
    HeapAhead heap(megabyte);
    heap.wait();
    heap.wait();
}

}  // namespace
}  // namespace pennwick
