/*
 * Cancellation through one mutex-guarded state that tokens share and registrations hold weakly.
 * Under the lock, onCancel either stores the handler or finds the flag already set and runs the
 * handler itself; cancel sets the flag and takes the whole map in one locked step. So a handler is
 * run by one side or the other, not by both or neither.
 */
#include "platform/execution/CancelToken.h"

namespace pennwick {

CancelToken::CancelToken() : state_(std::make_shared<detail::CancelState>()) {}

void CancelToken::cancel() const
{
    std::map<std::uint64_t, std::function<void()>> handlers;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true, std::memory_order_acq_rel))
            return;
        handlers.swap(state_->handlers);
    }
    // Outside the lock: a handler may cancel other tokens or register again.
    for (auto& [id, handler] : handlers)
        handler();
}

CancelToken::Registration CancelToken::onCancel(std::function<void()> handler) const
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled.load(std::memory_order_acquire)) {
            // Ids start at 1, which leaves 0 for an empty or moved-from registration.
            const std::uint64_t id = ++state_->nextId;
            state_->handlers.emplace(id, std::move(handler));
            return Registration(state_, id);
        }
    }
    handler();
    return {};
}

CancelToken::Registration::Registration(Registration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0))
{
}

CancelToken::Registration& CancelToken::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // The old registration moves into a local, whose destructor erases its handler at the end
        // of this block.
        Registration old(std::move(*this));
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancelToken::Registration::~Registration()
{
    if (const auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        state->handlers.erase(id_);
    }
}

}  // namespace pennwick
