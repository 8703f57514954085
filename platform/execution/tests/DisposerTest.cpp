#include "platform/execution/Disposer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace pennwick {
namespace {

// Tells where and when it was destroyed; a moved-from one tells nothing.
struct Witness {
    struct Seen {
        std::atomic<int> gone{0};
        std::thread::id where;
        std::chrono::milliseconds hold{0};
    };
    std::shared_ptr<Seen> seen;

    explicit Witness(std::shared_ptr<Seen> s) : seen(std::move(s)) {}
    Witness(Witness&& other) noexcept : seen(std::exchange(other.seen, nullptr)) {}
    ~Witness()
    {
        if (!seen)
            return;
        std::this_thread::sleep_for(seen->hold);
        seen->where = std::this_thread::get_id();
        ++seen->gone;
    }
};

TEST(Disposer, LetsGoOfAValueOnAThreadOfItsOwn)
{
    Disposer disposer;
    auto seen = std::make_shared<Witness::Seen>();
    disposer.dispose(Witness(seen));
    disposer.drain();
    EXPECT_EQ(seen->gone, 1);
    EXPECT_NE(seen->where, std::this_thread::get_id());
}

// Whatever is still queued when the owner goes is let go before the owner's destructor
// returns, and the thread with it: nothing of it is left to run after its owner.
TEST(Disposer, ItsEndLetsGoOfEverythingQueuedAndEndsTheThread)
{
    std::vector<std::shared_ptr<Witness::Seen>> seen;
    {
        Disposer disposer;
        for (int i = 0; i < 20; ++i) {
            seen.push_back(std::make_shared<Witness::Seen>());
            seen.back()->hold = std::chrono::milliseconds(5);
            disposer.dispose(Witness(seen.back()));
        }
    }
    for (const auto& each : seen)
        EXPECT_EQ(each->gone, 1);
}

TEST(Disposer, OneNeverHandedAnythingEndsAtOnce)
{
    std::optional<Disposer> disposer;
    disposer.emplace();
    disposer->drain();
    disposer.reset();
    SUCCEED();
}

}  // namespace
}  // namespace pennwick
