/*
 * Checks the order, failures and cancelling of writes with scripted operations. Each operation
 * appends its start and end to a shared list of steps and can be held in between by a gate of the
 * same name, so a test decides when a write ends and then compares the whole list. Operations
 * ignore their token, so a cancelled one that has started still runs to its end once its gate
 * opens. A gate has to exist before its operation runs, or the operation does not wait.
 */
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/tests/ModelTestSupport.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pennwick {
namespace folderWritesTest {

using testing::Gate;
using testing::waitUntil;
using testing::SignalCount;

class FolderWritesTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }

    // A write named `name` that waits for its gate, when it has one, and ends with `result`.
    FolderWrites::Operation op(std::string name, Expected<void, WriteFailure> result = {})
    {
        return [this, name, result](CancelToken) -> QCoro::Task<Expected<void, WriteFailure>> {
            steps.push_back(name + " starts");
            // Looked up when the write runs, not when it is made. The map keeps its elements in
            // place, so a gate being awaited stays valid while others are added.
            if (auto gate = gates.find(name); gate != gates.end())
                co_await gate->second.wait();
            steps.push_back(name + " ends");
            co_return result;
        };
    }
    FolderWrites::Skipped skip(std::string name)
    {
        return [this, name] { steps.push_back(name + " skipped"); };
    }
    // The first call for a name makes its gate, which is why tests call it before starting the
    // write and ignore the result.
    Gate& gate(const std::string& name) { return gates[name]; }
    bool settle(const FolderWrites::Task& task)
    {
        return waitUntil([&] { return task->isFinished(); });
    }

    FolderWrites writes;
    std::map<std::string, Gate> gates;
    std::vector<std::string> steps;
    AppLog::RecordingSink log;
};

TEST_F(FolderWritesTest, CommandsAskedForWhileAWriteRunsRunAfterItInTheirOrder)
{
    SignalCount current(&writes, &FolderWrites::currentChanged);
    gate("A");
    const auto a = writes.start(WriteAction::moveNotes, op("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(writes.current(), a);
    int rechecked = 0;
    const auto recheck = [&]() -> std::optional<WriteFailure> {
        ++rechecked;
        return std::nullopt;
    };
    const auto b = writes.start(WriteAction::trash, op("B"), recheck);
    const auto c = writes.start(WriteAction::setColor, op("C"), recheck);
    ASSERT_TRUE(b && c);
    EXPECT_EQ(writes.current(), a);
    // The condition is never true: this only lets events run until the limit, giving B and C the
    // chance to start too early.
    waitUntil([] { return false; }, 20);
    EXPECT_EQ(steps, std::vector<std::string>{"A starts"});
    EXPECT_EQ(rechecked, 0);  // checked at its turn, not before
    gate("A").open();
    // C is last in the queue, so its end means that A and B have ended too.
    ASSERT_TRUE(settle(c));
    EXPECT_EQ(writes.current(), nullptr);
    // Once each for B and C; A started at once and has no recheck.
    EXPECT_EQ(rechecked, 2);
    EXPECT_EQ(steps, (std::vector<std::string>{"A starts", "A ends", "B starts", "B ends", "C starts", "C ends"}));
    EXPECT_FALSE(writes.failure());
}

TEST_F(FolderWritesTest, AQueuedCommandThatCanNoLongerRunFailsAsItsOwnWrite)
{
    gate("A");
    ASSERT_TRUE(writes.start(WriteAction::moveNotes, op("A")));
    // B's refusal takes the place of its run; C behind it still gets its turn.
    const auto b = writes.start(WriteAction::trash, op("B"), [] { return std::optional(WriteFailure::missing); });
    const auto c = writes.start(WriteAction::setColor, op("C"), [] { return std::optional<WriteFailure>(); });
    gate("A").open();
    ASSERT_TRUE(settle(b) && settle(c));
    EXPECT_EQ(steps, (std::vector<std::string>{"A starts", "A ends", "C starts", "C ends"}));
    EXPECT_EQ(writes.failure(), (FailedWrite{WriteAction::trash, WriteFailure::missing}));
    EXPECT_EQ(log.messages(AppLog::Category::app),
              (std::vector<QString>{QStringLiteral("write failed: trash WriteFailure::missing")}));
}

TEST_F(FolderWritesTest, CancellingSkipsAQueuedCommandUnrun)
{
    gate("A");
    const auto a = writes.start(WriteAction::moveNotes, op("A"));
    // This recheck would record a failure if it were asked, so the empty failure below shows that
    // a cancelled command is not checked.
    const auto b = writes.start(WriteAction::trash, op("B"), [] { return std::optional(WriteFailure::missing); });
    EXPECT_EQ(writes.cancel(), a);
    EXPECT_TRUE(b->isCancelled());
    gate("A").open();
    ASSERT_TRUE(settle(a) && settle(b));
    EXPECT_EQ(steps, (std::vector<std::string>{"A starts", "A ends"}));
    EXPECT_FALSE(writes.failure());
}

TEST_F(FolderWritesTest, AFailureIsLoggedAndKeptUntilDismissed)
{
    SignalCount failure(&writes, &FolderWrites::failureChanged);
    ASSERT_TRUE(settle(writes.start(WriteAction::renameNote, op("A", Unexpected(WriteFailure::nameTaken)))));
    EXPECT_EQ(writes.failure(), (FailedWrite{WriteAction::renameNote, WriteFailure::nameTaken}));
    EXPECT_EQ(log.messages(AppLog::Category::app), std::vector<QString>{QStringLiteral("write failed: renameNote WriteFailure::nameTaken")});
    EXPECT_EQ(log.records().back().level, AppLog::Level::error);

    // The same action and reason as before, so the stored failure stays equal and no signal is
    // sent.
    ASSERT_TRUE(settle(writes.start(WriteAction::renameNote, op("B", Unexpected(WriteFailure::nameTaken)))));
    ASSERT_TRUE(settle(writes.start(WriteAction::setColor, op("C"))));  // a success leaves it
    EXPECT_EQ(failure.count, 1);
    EXPECT_TRUE(writes.failure());
    writes.setFailure(std::nullopt);
    EXPECT_EQ(failure.count, 2);
}

TEST_F(FolderWritesTest, PicturesQueuedBehindAWriteRunAfterItInTheirOrder)
{
    gate("write");
    ASSERT_TRUE(writes.start(WriteAction::moveNote, op("write")));
    FolderWrites::Task last;
    for (const char* name : {"P1", "P2", "P3"}) {
        gate(name);
        last = writes.enqueue(WriteAction::addImage, op(name), skip(name));
        EXPECT_EQ(writes.waiting(), last);
    }
    waitUntil([] { return false; }, 20);
    EXPECT_EQ(steps, std::vector<std::string>{"write starts"});
    gate("write").open();
    for (const char* name : {"P1", "P2", "P3"}) {
        // Waiting for each start as the newest step before opening its gate shows that the
        // pictures do not overlap.
        ASSERT_TRUE(waitUntil([&] { return steps.back() == std::string(name) + " starts"; }));
        gate(name).open();
    }
    ASSERT_TRUE(settle(last));
    EXPECT_EQ(steps, (std::vector<std::string>{"write starts", "write ends", "P1 starts", "P1 ends", "P2 starts", "P2 ends",
                                               "P3 starts", "P3 ends"}));
    EXPECT_EQ(writes.current(), nullptr);
    EXPECT_EQ(writes.waiting(), last);  // kept: the next addition awaits its end at once
}

TEST_F(FolderWritesTest, APictureAddedWhileNothingRunsStartsBeforeTheQueuedOnes)
{
    gate("write");
    ASSERT_TRUE(writes.start(WriteAction::trash, op("write")));
    const auto queued = writes.enqueue(WriteAction::addImage, op("P1"), skip("P1"));
    FolderWrites::Task late;
    // The moment the write has ended, before the queued addition takes its turn.
    QObject::connect(&writes, &FolderWrites::currentChanged, &writes, [&] {
        // Current is also empty when P2 itself ends; the check of late keeps P2 from being added
        // again then.
        if (!writes.current() && !late) {
            gate("P2");
            late = writes.enqueue(WriteAction::addImage, op("P2"), skip("P2"));
        }
    });
    gate("write").open();
    ASSERT_TRUE(waitUntil([&] { return late != nullptr; }));
    EXPECT_EQ(writes.current(), late);
    // Time for P1 to start wrongly beside P2, which its gate still holds.
    waitUntil([] { return false; }, 20);
    gate("P2").open();
    // P1 ends last here, so P2 has ended as well.
    ASSERT_TRUE(settle(queued));
    EXPECT_EQ(steps, (std::vector<std::string>{"write starts", "write ends", "P2 starts", "P2 ends", "P1 starts", "P1 ends"}));
}

TEST_F(FolderWritesTest, CancellingDropsTheOutcomeAndSkipsEveryQueuedPicture)
{
    gate("write");
    // It ends with a failure, so the checks below would see one if the cancelled write still
    // reported its outcome.
    const auto running = writes.start(WriteAction::emptyTrash, op("write", Unexpected(WriteFailure::failed)));
    const auto p1 = writes.enqueue(WriteAction::addImage, op("P1"), skip("P1"));
    const auto p2 = writes.enqueue(WriteAction::addImage, op("P2"), skip("P2"));
    waitUntil([] { return false; }, 20);  // each addition waits for the one before it
    EXPECT_EQ(writes.cancel(), running);
    EXPECT_TRUE(running->isCancelled() && p1->isCancelled() && p2->isCancelled());
    EXPECT_EQ(writes.current(), nullptr);
    EXPECT_EQ(writes.waiting(), nullptr);

    // A new write takes the place before the cancelled one has ended.
    gate("next");
    // Starts at once though the first write still waits at its gate, as cancel() cleared both
    // current and waiting.
    const auto next = writes.start(WriteAction::createNote, op("next"));
    ASSERT_TRUE(next);
    gate("write").open();
    ASSERT_TRUE(settle(running) && settle(p2));
    EXPECT_EQ(writes.current(), next);  // left alone by the cancelled write
    EXPECT_FALSE(writes.failure());
    EXPECT_TRUE(log.records().empty());
    // P1 and P2 are skipped while next still runs: a cancelled addition does not wait for the new
    // write. P1 comes first because P2 awaits its end.
    EXPECT_EQ(steps, (std::vector<std::string>{"write starts", "next starts", "write ends", "P1 skipped", "P2 skipped"}));
    gate("next").open();
    ASSERT_TRUE(settle(next));
    EXPECT_EQ(writes.current(), nullptr);
}

TEST_F(FolderWritesTest, CancellingAtOnceAfterQueueingSkipsEveryQueuedPicture)
{
    gate("write");
    const auto running = writes.start(WriteAction::emptyTrash, op("write"));
    const auto p1 = writes.enqueue(WriteAction::addImage, op("P1"), skip("P1"));
    const auto p2 = writes.enqueue(WriteAction::addImage, op("P2"), skip("P2"));
    writes.cancel();  // before either addition has begun to wait
    // P2 has had no chance to pass its cancellation on to P1, and waiting() held P2 alone, so P1
    // is reached through the list of queued writes.
    EXPECT_TRUE(p1->isCancelled() && p2->isCancelled());
    gate("write").open();
    ASSERT_TRUE(settle(running) && settle(p1) && settle(p2));
    EXPECT_EQ(steps, (std::vector<std::string>{"write starts", "write ends", "P1 skipped", "P2 skipped"}));
}

}  // namespace folderWritesTest
}  // namespace pennwick
