#include "platform/quit-signals/SuddenExit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace pennwick {
namespace {

// What the process says at its end; a static made after the guard, as a save's caches
// are, says whether it was still there when the last call ran.
struct Late {
    bool alive = true;
    ~Late() { alive = false; }
};

Late& late()
{
    static Late value;
    return value;
}

enum class Ending { exitHere, exitOnAnotherThread, guardGoneFirst };

void endProgram(Ending ending)
{
    auto guard = std::make_unique<SuddenExit>(
        [] { std::fputs(late().alive ? "last call, statics alive\n" : "last call, statics gone\n", stderr); });
    late();
    std::atexit([] { std::fputs("atexit\n", stderr); });
    switch (ending) {
    case Ending::exitHere:
        std::exit(3);
    case Ending::exitOnAnotherThread:
        std::thread([] { std::exit(3); }).join();
        break;
    case Ending::guardGoneFirst:
        guard.reset();
        std::exit(3);
    }
}

TEST(SuddenExit, RunsOnlyForAnExitOnItsOwnThreadWhileItLives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        Ending ending;
        const char* said;
    };
    // The last call comes before every atexit handler and static destructor, even those
    // registered after it.
    for (const Case& c : {Case{Ending::exitHere, "^last call, statics alive\natexit\n$"},
                          Case{Ending::exitOnAnotherThread, "^atexit\n$"},
                          Case{Ending::guardGoneFirst, "^atexit\n$"}}) {
        EXPECT_EXIT(endProgram(c.ending), ::testing::ExitedWithCode(3), c.said) << int(c.ending);
    }
}

}  // namespace
}  // namespace pennwick
