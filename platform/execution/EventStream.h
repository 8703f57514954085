#pragma once

#include "platform/execution/ContextExecutor.h"
#include "platform/execution/Executor.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace pennwick {

// How a stream ended, as its termination handler is told.
enum class StreamEnd { finished, cancelled };

namespace detail {

template <typename T>
struct StreamState {
    std::mutex mutex;
    std::deque<T> buffered;  // yielded before a consumer was attached
    std::shared_ptr<Executor> consumer;
    std::function<void(T)> onEvent;
    std::function<void()> onEnd;
    bool finished = false;
    std::atomic<bool> cancelled{false};
    bool terminated = false;
    std::function<void(StreamEnd)> onTermination;

    // Runs the termination handler once, outside the lock.
    void terminate(std::unique_lock<std::mutex>& lock, StreamEnd end)
    {
        if (terminated)
            return;
        terminated = true;
        auto handler = std::move(onTermination);
        onTermination = nullptr;
        lock.unlock();
        if (handler)
            handler(end);
    }

    // Called under the lock, so that values from any number of producers reach the
    // consumer in the order they were yielded.
    void deliver(const std::shared_ptr<StreamState>& self, T value)
    {
        consumer->post([self, value = std::move(value)]() mutable {
            if (!self->cancelled.load(std::memory_order_acquire))
                self->onEvent(std::move(value));
        });
    }
    void deliverEnd(const std::shared_ptr<StreamState>& self)
    {
        consumer->post([self] {
            if (!self->cancelled.load(std::memory_order_acquire) && self->onEnd)
                self->onEnd();
        });
    }
};

}  // namespace detail

// The producing side of an EventStream: any thread may yield and finish.
template <typename T>
class StreamContinuation {
public:
    // False once the stream has ended, when the value goes nowhere.
    bool yield(T value) const
    {
        std::unique_lock lock(state_->mutex);
        if (state_->finished || state_->cancelled.load(std::memory_order_acquire))
            return false;
        if (state_->consumer)
            state_->deliver(state_, std::move(value));
        else
            state_->buffered.push_back(std::move(value));
        return true;
    }

    // Ends the stream after the values already yielded. A second call does nothing.
    void finish() const
    {
        std::unique_lock lock(state_->mutex);
        if (state_->finished || state_->cancelled.load(std::memory_order_acquire))
            return;
        state_->finished = true;
        if (state_->consumer)
            state_->deliverEnd(state_);
        state_->terminate(lock, StreamEnd::finished);
    }

    // Called once when the stream ends: finished by the producer, or cancelled or dropped
    // by its consumer. Runs on the thread that ended it, at once when it has already ended.
    void onTermination(std::function<void(StreamEnd)> handler) const
    {
        std::unique_lock lock(state_->mutex);
        if (state_->terminated) {
            const StreamEnd end = state_->finished ? StreamEnd::finished : StreamEnd::cancelled;
            lock.unlock();
            handler(end);
            return;
        }
        state_->onTermination = std::move(handler);
    }

    bool isEnded() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->terminated;
    }

private:
    template <typename>
    friend class EventStream;
    explicit StreamContinuation(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::StreamState<T>> state_;
};

// An unbounded stream of values for one consumer. The producer never waits: values are
// kept until they are handed over. Each value reaches the consumer as one job on the
// consumer's executor, in the order of yielding, so a consumer on the GUI thread sees a
// value before anything the producer posts to that thread afterwards (such as the
// completion of the write that yielded it).
//
// Dropping the stream, or cancelling it, ends it: values still on their way are not
// delivered, and the producer's termination handler runs.
template <typename T>
class EventStream {
public:
    static std::pair<EventStream, StreamContinuation<T>> make()
    {
        auto state = std::make_shared<detail::StreamState<T>>();
        return {EventStream(state), StreamContinuation<T>(state)};
    }

    EventStream() = default;
    EventStream(EventStream&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    EventStream& operator=(EventStream&& other) noexcept
    {
        if (this != &other) {
            cancel();
            state_ = std::exchange(other.state_, nullptr);
        }
        return *this;
    }
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;
    ~EventStream() { cancel(); }

    bool isValid() const { return state_ != nullptr; }

    // Starts the delivery, once, to `onEvent` on `executor`; `onEnd` runs there after the
    // last value when the producer finishes.
    void consume(std::shared_ptr<Executor> executor, std::function<void(T)> onEvent, std::function<void()> onEnd = {})
    {
        std::unique_lock lock(state_->mutex);
        if (state_->consumer)
            return;
        state_->consumer = std::move(executor);
        state_->onEvent = std::move(onEvent);
        state_->onEnd = std::move(onEnd);
        while (!state_->buffered.empty()) {
            state_->deliver(state_, std::move(state_->buffered.front()));
            state_->buffered.pop_front();
        }
        if (state_->finished)
            state_->deliverEnd(state_);
    }
    // Delivery on the thread of `context` as long as it exists.
    void consume(QObject* context, std::function<void(T)> onEvent, std::function<void()> onEnd = {})
    {
        consume(std::make_shared<ContextExecutor>(context), std::move(onEvent), std::move(onEnd));
    }

    // Stops listening: nothing more is delivered, not even values already on their way.
    void cancel()
    {
        if (!state_)
            return;
        std::unique_lock lock(state_->mutex);
        state_->cancelled.store(true, std::memory_order_release);
        state_->buffered.clear();
        state_->terminate(lock, StreamEnd::cancelled);
    }

private:
    explicit EventStream(std::shared_ptr<detail::StreamState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::StreamState<T>> state_;
};

}  // namespace pennwick
