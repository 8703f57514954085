#include "platform/heap-ahead/HeapAhead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace pennwick {

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// A few hundred kilobytes per call: the kernel holds the process's map while it fills a
// range, and the window's thread may want it meanwhile to map a library or a thread's stack.
constexpr std::uintptr_t stepBytes = 256 * 1024;

[[maybe_unused]] void populate(std::uintptr_t begin, std::uintptr_t end)
{
    for (std::uintptr_t at = begin; at < end; at += stepBytes) {
        const std::uintptr_t size = std::min(stepBytes, end - at);
        // Older kernels know no populating; a range the heap has given back by now is no loss.
        if (::madvise(reinterpret_cast<void*>(at), size, MADV_POPULATE_WRITE) != 0)
            return;
    }
}

}  // namespace

HeapAhead::HeapAhead(std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator has a heap of its own that grows no break.
    (void)bytes;
#else
    // Unless its thresholds were raised, glibc maps a block as large as this one apart
    // from the heap until one such block has been given back: from then on blocks up to
    // its size come from the heap, and the heap keeps up to twice that much free at its
    // top. The first picture's memory is one such block, so the first of them is given
    // back now rather than at the first resize.
    // (Through a volatile pointer: the compiler drops an allocation nobody looks at.)
    void* volatile mapped = std::malloc(bytes);
    std::free(mapped);
    // Now a block of that size grows the heap's top and, given back, stays there.
    void* block = std::malloc(bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (start + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Only a block at the heap's top, right below its break; the heap may have had to
    // map it elsewhere when the break could not grow.
    if (start == 0 || end <= begin || end - begin > 2 * bytes)
        return;
    faulting_ = std::thread(populate, begin, end);
#endif
}

HeapAhead::~HeapAhead() { wait(); }

void HeapAhead::wait()
{
    if (faulting_.joinable())
        faulting_.join();
}

}  // namespace pennwick
