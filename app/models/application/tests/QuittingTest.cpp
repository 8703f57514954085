/*
 * Checks that quitting is held back until the folder writes have ended, both the running one and
 * the one queued behind it. Two gates let the test end them one at a time and watch readyToQuit
 * and mayQuit after each step.
 */
#include "app/models/application/Quitting.h"
#include "app/models/application/tests/AppModelHarness.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace quittingTest {

// A rename or move ends before the program does, or its links would be left halfway; a
// picture queued behind it reaches its note too.
TEST(Quitting, TheWindowClosesOnlyOnceTheRunningWriteAndTheOneQueuedBehindItHaveEnded)
{
    ModelFixture fixture;
    fixture.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("# Trip\n"), 1}});
    FolderWrites& writes = fixture.model->writes();
    Gate moving;
    Gate picture;
    std::vector<QString> steps;
    auto waitingFor = [&steps](Gate& gate, QString name) {
        // This lambda is a coroutine, and its captures live in the lambda object, not in the
        // coroutine's frame. Whoever runs it must keep that object until the task has ended.
        return [&steps, &gate, name](CancelToken) -> QCoro::Task<Expected<void, WriteFailure>> {
            co_await gate.wait();
            steps.push_back(name);
            co_return Expected<void, WriteFailure>{};
        };
    };
    ASSERT_TRUE(writes.start(WriteAction::moveNotes, waitingFor(moving, QStringLiteral("moved"))));
    ASSERT_TRUE(writes.enqueue(WriteAction::addImage, waitingFor(picture, QStringLiteral("pictured")), [] {}));

    Quitting quitting(fixture.model->openNote(), fixture.model->library(), writes);
    SignalCount ready(&quitting, &Quitting::readyToQuit);
    EXPECT_FALSE(quitting.mayQuit());
    runFor(30);
    EXPECT_EQ(ready.count, 0);
    EXPECT_FALSE(quitting.mayQuit());

    moving.open();
    // The second write reaches its gate only after the first has ended, so this is the moment
    // between the two, where quitting would lose the picture.
    EXPECT_TRUE(waitUntil([&] { return picture.isWaitedFor(); }));
    runFor(30);
    EXPECT_EQ(ready.count, 0);

    picture.open();
    EXPECT_TRUE(waitUntil([&] { return ready.count == 1; }));
    EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("moved"), QStringLiteral("pictured")}));
    EXPECT_TRUE(quitting.mayQuit());
}

}  // namespace quittingTest
