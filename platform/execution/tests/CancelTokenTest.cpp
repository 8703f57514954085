/*
 * Checks that copies of a token share one cancelled state that is never reset, and that handlers
 * run inside cancel() while their registration object lives. A handler may itself cancel another
 * token, which is how a chain of waiting work is called off.
 */
#include "platform/execution/CancelToken.h"

#include <gtest/gtest.h>

#include <thread>

namespace pennwick {
namespace {

TEST(CancelToken, CopiesShareOneStateAndCancellingIsForGood)
{
    CancelToken token;
    const CancelToken copy = token;
    EXPECT_FALSE(copy.isCancelled());
    token.cancel();
    EXPECT_TRUE(copy.isCancelled());
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_FALSE(CancelToken().isCancelled());
}

TEST(CancelToken, HandlerRunsOnceAndOnlyWhileRegistered)
{
    CancelToken token;
    int covered = 0;
    int forgotten = 0;
    auto registration = token.onCancel([&] { ++covered; });
    {
        // The registration ends with this block, before the cancel, so its handler must stay
        // silent.
        auto shortWait = token.onCancel([&] { ++forgotten; });
    }
    token.cancel();
    token.cancel();
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(forgotten, 0);

    int late = 0;
    auto afterwards = token.onCancel([&] { ++late; });
    EXPECT_EQ(late, 1);  // already cancelled: at once
}

TEST(CancelToken, HandlerMayPassTheCancellationOn)
{
    // A queued addition that is cancelled while it waits cancels the one before it.
    CancelToken first, second, third;
    // Cancelling third runs this handler, which cancels second, whose handler cancels first. Both
    // registrations must stay in scope until then.
    auto a = third.onCancel([&] { second.cancel(); });
    auto b = second.onCancel([&] { first.cancel(); });
    third.cancel();
    EXPECT_TRUE(first.isCancelled());
}

TEST(CancelToken, SeenFromAnotherThread)
{
    CancelToken token;
    // The thread gets its own copy of the token; join() returns only if the cancel made on the
    // other copy becomes visible here.
    std::thread worker([token] {
        while (!token.isCancelled())
            std::this_thread::yield();
    });
    token.cancel();
    worker.join();
    SUCCEED();
}

}  // namespace
}  // namespace pennwick
