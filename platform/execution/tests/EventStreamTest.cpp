/*
 * Checks a stream whose producer side, the continuation, yields values from whatever thread it is
 * on, while the consumer side receives them on a chosen QObject's thread or a serial executor.
 * Values come in order, then the end, and the first cause of the end is the one that counts. The
 * last test joins this with runOn: several streams are fed by a folder's writes and by a second
 * thread at once, and a write's events must be handled before its co_await resumes.
 */
#include "platform/execution/EventStream.h"
#include "platform/execution/RunOn.h"
#include "platform/execution/SerialExecutor.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QThread>

#include <thread>
#include <vector>

namespace pennwick {
namespace {

using testing::waitUntil;

class EventStreamTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }
    // The consumer's context: handlers are delivered on the thread this object belongs to, here
    // the test's own.
    QObject gui;
};

TEST_F(EventStreamTest, ValuesYieldedBeforeTheConsumerWaitAndArriveInOrderThenTheEnd)
{
    auto [stream, continuation] = EventStream<int>::make();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(continuation.yield(i));
    // The end is queued behind the five values instead of overtaking them, but it closes the
    // stream at once for the producer, so the next yield is refused.
    continuation.finish();
    EXPECT_FALSE(continuation.yield(99));

    std::vector<int> seen;
    bool ended = false;
    stream.consume(
        &gui,
        [&](int v) {
            EXPECT_EQ(QThread::currentThread(), gui.thread());
            EXPECT_FALSE(ended);
            seen.push_back(v);
        },
        [&] { ended = true; });
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(EventStreamTest, TerminationRunsOnceWithHowTheStreamEnded)
{
    struct Case {
        const char* name;
        // Takes the stream by non-const reference because one case moves it away to drop it.
        std::function<void(EventStream<int>&, const StreamContinuation<int>&)> end;
        StreamEnd expected;
    };
    // Calling finish() or cancel() twice, or one after the other, must not report a second end:
    // the last case cancels a finished stream and still expects finished.
    const std::vector<Case> cases = {
        {"finished by the producer", [](auto&, auto& c) { c.finish(); c.finish(); }, StreamEnd::finished},
        {"cancelled by the consumer", [](auto& s, auto&) { s.cancel(); s.cancel(); }, StreamEnd::cancelled},
        {"stream dropped", [](auto& s, auto&) { EventStream<int> gone = std::move(s); }, StreamEnd::cancelled},
        {"cancelled after finishing", [](auto& s, auto& c) { c.finish(); s.cancel(); }, StreamEnd::finished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [stream, continuation] = EventStream<int>::make();
        std::vector<StreamEnd> ends;
        continuation.onTermination([&](StreamEnd e) { ends.push_back(e); });
        c.end(stream, continuation);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], c.expected);
        EXPECT_TRUE(continuation.isEnded());
        EXPECT_FALSE(continuation.yield(1));
        // A handler set after the end runs at once.
        std::optional<StreamEnd> late;
        continuation.onTermination([&](StreamEnd e) { late = e; });
        EXPECT_EQ(late, c.expected);
    }
}

TEST_F(EventStreamTest, CancellingDropsValuesAlreadyOnTheirWay)
{
    auto [stream, continuation] = EventStream<int>::make();
    std::vector<int> seen;
    stream.consume(&gui, [&](int v) { seen.push_back(v); });
    continuation.yield(1);
    continuation.yield(2);  // both posted, neither delivered yet
    // No events have been pumped since the yields, so this cancel comes ahead of both deliveries.
    // The rounds of processEvents below give the posted deliveries their chance to run and show
    // that they bring nothing.
    stream.cancel();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventStreamTest, ConsumerOnASerialExecutor)
{
    auto executor = SerialExecutor::make(QStringLiteral("consumer"));
    auto [stream, continuation] = EventStream<int>::make();
    std::vector<int> seen;
    std::atomic<bool> ended{false};
    // Only the executor's thread appends to seen. The test reads it after loading ended as true,
    // which orders those reads after the appends.
    stream.consume(
        executor, [&](int v) { seen.push_back(v); }, [&] { ended = true; });
    std::thread producer([c = continuation] {
        for (int i = 0; i < 1000; ++i)
            c.yield(i);
        c.finish();
    });
    producer.join();
    ASSERT_TRUE(waitUntil([&] { return ended.load(); }));
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(seen[i], i);
}

// A folder's write yields its events to every listener and then completes; the listeners
// sit on the GUI thread, where the writer awaits the write. Every event of a write must be
// handled before the write's completion, and all in the order they were sent, while
// another thread (a watcher) yields into the same streams.
QCoro::Task<void> writeAll(Executor& folder, std::vector<StreamContinuation<int>> listeners,
                           const std::vector<std::vector<int>>& seen, int writes, bool& failed, bool& done)
{
    for (int w = 0; w < writes; ++w) {
        // Between 1 and 40 events: write 0 sends 1, write 1 sends 8, write 6 sends 3. Staying
        // under 1000 keeps the ranges that start at w * 1000 apart.
        const int count = 1 + (w * 7) % 40;
        const int first = w * 1000;
        // Capturing listeners by reference works because it is a parameter kept in the coroutine
        // frame, which outlasts the awaited job.
        co_await runOn(folder, [&listeners, count, first] {
            for (int i = 0; i < count; ++i)
                for (const auto& l : listeners)
                    l.yield(first + i);
        });
        // Runs after resuming on the GUI thread, the same one that fills seen, so no lock is
        // needed.
        for (const auto& s : seen) {
            // The last event of this write is already there.
            int last = -1;
            // Negative values come from the watcher and may be mixed in anywhere, so they are
            // passed over. For write 1 the last value must be 1000 + 8 - 1 = 1007.
            for (int v : s)
                if (v >= 0)
                    last = v;
            if (last != first + count - 1)
                failed = true;
        }
    }
    done = true;
}

TEST_F(EventStreamTest, EventsReachTheGuiThreadInOrderAndBeforeTheCompletionOfTheWrite)
{
    auto folder = SerialExecutor::make(QStringLiteral("folder"));
    constexpr int listenerCount = 3;
    std::vector<EventStream<int>> streams;
    std::vector<StreamContinuation<int>> continuations;
    // Sized up front, so the references the handlers use never move.
    std::vector<std::vector<int>> seen(listenerCount);
    for (int l = 0; l < listenerCount; ++l) {
        auto [stream, continuation] = EventStream<int>::make();
        stream.consume(&gui, [&seen, l](int v) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            seen[l].push_back(v);
        });
        // Keeps the stream beyond this pass of the loop; dropping it would cancel it.
        streams.push_back(std::move(stream));
        continuations.push_back(continuation);
    }
    std::atomic<bool> stopWatcher{false};
    std::thread watcher([&] {
        // Bounded, so a slow machine's GUI queue does not grow without end.
        for (int i = 1; !stopWatcher && i <= 20000; ++i) {
            // Negative numbers counting down, -1, -2, -3, mark the watcher's values and show their
            // order.
            for (const auto& c : continuations)
                c.yield(-i);
            std::this_thread::yield();
        }
    });

    bool failed = false;
    bool done = false;
    constexpr int writes = 300;
    auto task = writeAll(*folder, continuations, seen, writes, failed, done);
    const bool finished = waitUntil([&] { return done; }, 60000);
    // Stop and join before the assertion: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    stopWatcher = true;
    watcher.join();
    ASSERT_TRUE(finished);
    EXPECT_FALSE(failed);

    for (const auto& s : seen) {
        // The two senders may interleave freely, so each one's order is checked apart.
        std::vector<int> written, watched;
        for (int v : s)
            (v >= 0 ? written : watched).push_back(v);
        std::vector<int> expected;
        for (int w = 0; w < writes; ++w)
            for (int i = 0; i < 1 + (w * 7) % 40; ++i)
                expected.push_back(w * 1000 + i);
        EXPECT_EQ(written, expected);
        // Only the step between neighbours is checked, not the count, since the watcher stops at
        // an arbitrary point and its last values may still be undelivered.
        for (std::size_t i = 1; i < watched.size(); ++i)
            ASSERT_EQ(watched[i], watched[i - 1] - 1);
    }
}

}  // namespace
}  // namespace pennwick
