/*
 * Raises the handled signals for real and follows them through the pipe to the `received` signal,
 * then looks at the dispositions left once the object is gone.
 */
#include "platform/quit-signals/QuitSignals.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace pennwick {
namespace {

using testing::waitUntil;

TEST(QuitSignals, EachSignalReachesTheEventLoopAndTheOldHandlersComeBack)
{
    testing::application();
    // Ignoring SIGHUP differs from the default, so the check at the end tells a restored setting
    // from a mere reset to SIG_DFL.
    std::signal(SIGHUP, SIG_IGN);
    {
        QuitSignals quitSignals;
        std::vector<int> received;
        QObject::connect(&quitSignals, &QuitSignals::received, [&](int signal) { received.push_back(signal); });
        for (const int signal : QuitSignals::handled)
            ASSERT_EQ(std::raise(signal), 0);
        // Nothing happens where the signal lands; the loop tells of each one.
        EXPECT_TRUE(received.empty());
        ASSERT_TRUE(waitUntil([&] { return received.size() == std::size(QuitSignals::handled); }));
        // Each raise() returns after its handler has written, so the pipe holds the numbers in the
        // order of `handled`.
        EXPECT_EQ(received, std::vector<int>(std::begin(QuitSignals::handled), std::end(QuitSignals::handled)));
    }
    struct sigaction now = {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace pennwick
