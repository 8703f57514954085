#include "platform/execution/Disposer.h"

#include <pthread.h>

namespace pennwick {

Disposer::~Disposer()
{
    if (!thread_.joinable())
        return;
    ending_.store(true);
    handed_.fetch_add(1);
    handed_.notify_one();
    thread_.join();
}

void Disposer::hand(Node* node)
{
    node->next = queued_.load();
    while (!queued_.compare_exchange_weak(node->next, node)) {
    }
    handed_.fetch_add(1);
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    else
        handed_.notify_one();
}

void Disposer::drain()
{
    // Every hand-over but the destructor's counts one value.
    const int handed = handed_.load();
    for (int freed = freed_.load(); freed < handed; freed = freed_.load())
        freed_.wait(freed);
}

void Disposer::run()
{
    ::pthread_setname_np(::pthread_self(), "pennwick-dispose");
    for (;;) {
        // Read before the queue is looked at: a value handed over after that look has
        // counted past it, and the wait below returns at once.
        const int seen = handed_.load();
        Node* taken = queued_.exchange(nullptr);
        if (!taken) {
            if (!ending_.load()) {
                handed_.wait(seen);
                continue;
            }
            taken = queued_.exchange(nullptr);
            if (!taken)
                return;
        }
        int count = 0;
        while (taken) {
            delete std::exchange(taken, taken->next);
            ++count;
        }
        freed_.fetch_add(count);
        freed_.notify_all();
    }
}

}  // namespace pennwick
