#pragma once

#include <atomic>
#include <thread>
#include <utility>

namespace pennwick {

// Lets go of values on a plain thread of its own. Freeing what other threads allocated
// waits on those threads' heaps while they allocate on, which on the window's thread shows
// as a stall. The thread is no QThread and touches nothing of Qt's per-thread state, so
// only plain values may come here: strings, containers, entries, never a QObject. It
// starts with the first value handed over, and the disposer's destructor lets go of what
// is still queued and joins it: it never outlives its owner.
//
// Handing a value over takes no lock the thread may hold and never waits for the thread:
// on a busy machine the thread may wait long for a processor, and the window must not
// wait with it. Values are handed over from one thread, the owner's.
class Disposer {
public:
    Disposer() = default;
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;
    ~Disposer();

    template <typename T>
    void dispose(T value)
    {
        hand(new Held<T>(std::move(value)));
    }

    // Returns once every value handed over before the call is gone.
    void drain();

private:
    struct Node {
        virtual ~Node() = default;
        Node* next = nullptr;
    };
    template <typename T>
    struct Held final : Node {
        explicit Held(T v) : value(std::move(v)) {}
        T value;
    };

    void hand(Node* node);
    void run();

    std::atomic<Node*> queued_{nullptr};
    // Counts hand-overs, for the thread to sleep on while nothing is queued.
    std::atomic<int> handed_{0};
    std::atomic<int> freed_{0};
    std::atomic<bool> ending_{false};
    std::thread thread_;
};

}  // namespace pennwick
