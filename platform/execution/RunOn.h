#pragma once

#include "platform/execution/Executor.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennwick {

namespace detail {

template <typename R>
class RunOnAwaiter {
public:
    RunOnAwaiter(Executor& target, std::function<R()> work) : target_(target), work_(std::move(work)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The way back is always a job posted after the work's end, never a direct resume:
        // whatever the work posted to the awaiting thread meanwhile (stream values) runs first.
        std::shared_ptr<Executor> back = currentExecutorShared();
        target_.post([this, awaiting, back = std::move(back)] {
            if constexpr (std::is_void_v<R>)
                work_();
            else
                result_.emplace(work_());
            back->post([awaiting] { awaiting.resume(); });
        });
    }

    R await_resume()
    {
        if constexpr (!std::is_void_v<R>)
            return std::move(*result_);
    }

private:
    Executor& target_;
    std::function<R()> work_;
    std::conditional_t<std::is_void_v<R>, char, std::optional<R>> result_{};
};

}  // namespace detail

// Awaited in a coroutine: runs `work` on `target` and resumes the coroutine on the
// executor it was running on, with the work's result. The work runs to its end; it looks
// at a cancel token of its own where it may stop early.
//
// The coroutine waits while the work runs, so the work captures by reference: the
// coroutine's arguments and locals outlive it.
//
//     PortWrite<NoteEntry> createNote(FolderPath folder, QString title, ...) {
//         co_return co_await runOn(*executor_, [&] { return writeNewNote(folder, title, ...); });
//     }
template <typename F>
auto runOn(Executor& target, F work)
{
    // g++ 12 destroys a lambda built inside a co_await expression twice when it holds
    // copies that need destroying (a string, a set, a shared pointer): such work would
    // corrupt memory, so it does not compile.
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture by reference: the awaiting coroutine outlives the work");
    using R = std::invoke_result_t<F&>;
    return detail::RunOnAwaiter<R>(target, std::function<R()>(std::move(work)));
}

}  // namespace pennwick
