#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace pennwick {

namespace detail {
struct CancelState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::function<void()>> handlers;
};
}  // namespace detail

// A request to stop, shared by whoever started a piece of work and the work itself.
// Work looks at it only at the points where stopping leaves things consistent; nothing
// is interrupted. Copies share one state; cancelling is for good and happens once.
class CancelToken {
public:
    CancelToken();

    void cancel() const;
    bool isCancelled() const { return state_->cancelled.load(std::memory_order_acquire); }

    // Runs `handler` once when the token is cancelled, on the cancelling thread, or at once
    // when it already is. The handler is forgotten when the registration is destroyed, so
    // it can cover one wait only.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        friend class CancelToken;
        using State = detail::CancelState;
        Registration(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        std::uint64_t id_ = 0;
    };
    [[nodiscard]] Registration onCancel(std::function<void()> handler) const;

    friend bool operator==(const CancelToken& a, const CancelToken& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace pennwick
