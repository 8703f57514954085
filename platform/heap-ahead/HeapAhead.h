#pragma once

#include <cstddef>
#include <thread>

namespace pennwick {

// The first megabytes of the window's heap, made present on a thread of its own from the
// program's start. Every page the heap takes for the first time costs a fault on the
// thread that first writes it, and a window's start writes some thousand of them, a good
// part of them for its first picture; faulted in ahead, while Qt starts on the window's
// thread, they are there when it first writes them. The heap's top is grown to `bytes`
// on the calling thread's heap, and its contents are never written from the other thread:
// the kernel maps the pages as a write would, and whatever the heap has put there stays.
class HeapAhead final {
public:
    explicit HeapAhead(std::size_t bytes);
    // Waits for the faulting, if it was not waited for.
    ~HeapAhead();
    HeapAhead(const HeapAhead&) = delete;
    HeapAhead& operator=(const HeapAhead&) = delete;

    // Returns once the pages are present (or could not be made so); at once after the first time.
    void wait();

private:
    std::thread faulting_;
};

}  // namespace pennwick
