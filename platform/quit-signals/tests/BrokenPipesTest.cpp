/*
 * Checks both halves of surviveBrokenPipes() in one process: a write with no reader returns EPIPE,
 * and a shell started afterwards still dies of SIGPIPE. The earlier disposition is put back for
 * the tests that follow.
 */
#include "platform/quit-signals/BrokenPipes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace pennwick {
namespace {

TEST(BrokenPipes, AWriteWithNoReaderFailsHereButAProgramStartedFromHereStillEnds)
{
    struct sigaction before = {};
    ::sigaction(SIGPIPE, nullptr, &before);
    surviveBrokenPipes();

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ignored signal stays ignored across exec, so if SIGPIPE were simply ignored here the
    // shell would live on and exit 0.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;

    ::sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace pennwick
