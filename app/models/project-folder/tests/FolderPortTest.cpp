/*
 * Checks what a caller of a folder port may count on, using a port that keeps its notes in memory.
 * A write runs on the port's serial executor, gathers one event per note and broadcasts them to
 * the open streams before its result goes back to the waiting coroutine. Two listeners on the GUI
 * thread collect what arrives, and the fixture's setColor records how much each had seen at the
 * moment the write resumed. The tests cover a full write, a failure partway, a cancellation and
 * closing. The port's mutex guards the stream table and the closed flag, which both threads use.
 */
#include "app/models/project-folder/FolderPort.h"
#include "platform/execution/RunOn.h"
#include "platform/execution/SerialExecutor.h"
#include "testing/QtEvents.h"
#include "testing/TestPort.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <map>
#include <mutex>

namespace pennwick {
namespace folderPortTest {

using testing::waitUntil;

// A port over notes held in memory, written the way a port is meant to be: its writes run
// on its own serial executor, broadcast their events to every listener and then return.
class MemoryPort final : public testing::TestPort {
public:
    std::unordered_set<NotePath> vanished;         // notes a write finds gone
    // Called before the cancel check, so a test can cancel at a chosen note and have that very
    // note left out.
    std::function<void(const NotePath&)> touching;  // runs on the port's thread before each note

    QString name() const override { return QStringLiteral("Memory"); }

    EventStream<LibraryEvent> events() override
    {
        auto [stream, continuation] = EventStream<LibraryEvent>::make();
        std::unique_lock lock(mutex_);
        // After close a new stream is finished straight away: it gets no number, no entry in
        // streams_ and no loaded event.
        if (closed_) {
            lock.unlock();
            continuation.finish();
            return std::move(stream);
        }
        const int number = ++nextStream_;
        streams_.emplace(number, continuation);
        // The termination handler takes mutex_, which is not recursive, so the lock is given up
        // before the handler is registered.
        lock.unlock();
        continuation.onTermination([this, number](StreamEnd) {
            std::lock_guard again(mutex_);
            streams_.erase(number);
        });
        // Posted to the executor the writes use, so loaded precedes the events of a write queued
        // after this call.
        executor_->post([continuation] { continuation.yield(LibraryEvent::loaded()); });
        return std::move(stream);
    }

    void close() override
    {
        std::map<int, StreamContinuation<LibraryEvent>> taken;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            // Taken out under the lock but finished outside it, because finishing may run the
            // handler from events(), which locks mutex_ again. Its erase then finds no entry,
            // which does no harm.
            taken.swap(streams_);
        }
        for (auto& [number, continuation] : taken)
            continuation.finish();
    }

    PortWrite<void> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel) override
    {
        // The lambda works on the parameters by reference; they were taken by value and live in
        // the coroutine's frame while it waits.
        co_return co_await runOn(*executor_, [&]() -> Expected<void, WriteFailure> {
            std::vector<NotePath> ordered(notes.begin(), notes.end());
            // The set has no fixed order; sorting makes the events, and the point where a write
            // stops, predictable.
            std::sort(ordered.begin(), ordered.end());
            std::vector<LibraryEvent> events;
            for (const NotePath& note : ordered) {
                if (touching)
                    touching(note);
                // Cancelling ends the loop but is no failure: the notes already done are broadcast
                // and the write returns success.
                if (cancel.isCancelled())
                    break;
                if (vanished.contains(note)) {
                    // What was done is announced before failing. With A, B, C and B vanished, A is
                    // sent, C is never reached and the result is missing.
                    broadcast(std::move(events));
                    return Unexpected{WriteFailure::missing};
                }
                events.push_back(LibraryEvent::noteRead(NoteEntry(note, {}, {}, NotePreview::text({}), color)));
            }
            broadcast(std::move(events));
            return {};
        });
    }

private:
    // None: nothing. One: itself. More: one batch.
    void broadcast(std::vector<LibraryEvent> events)
    {
        if (events.empty())
            return;
        const LibraryEvent event = events.size() == 1 ? events.front() : LibraryEvent::batch(std::move(events));
        std::vector<StreamContinuation<LibraryEvent>> listeners;
        {
            // The continuations are copied so that mutex_ is not held while listeners are given
            // the event.
            std::lock_guard lock(mutex_);
            for (const auto& [number, continuation] : streams_)
                listeners.push_back(continuation);
        }
        for (const auto& l : listeners)
            l.yield(event);
    }

    std::shared_ptr<SerialExecutor> executor_ = SerialExecutor::make(QStringLiteral("memory port"));
    std::mutex mutex_;
    bool closed_ = false;
    int nextStream_ = 0;
    std::map<int, StreamContinuation<LibraryEvent>> streams_;
};

// A listener on the GUI thread, as the library is.
struct Listener {
    explicit Listener(FolderPort& port) : stream(port.events())
    {
        stream.consume(&context, [this](LibraryEvent e) { seen.push_back(std::move(e)); }, [this] { ended = true; });
    }
    QObject context;
    EventStream<LibraryEvent> stream;
    std::vector<LibraryEvent> seen;
    bool ended = false;
};

class FolderPortTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }

    // Runs the write as the models do, from a coroutine on the GUI thread, and takes note
    // of what the listeners had seen when it resumed.
    Expected<void, WriteFailure> setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken cancel = {})
    {
        std::optional<Expected<void, WriteFailure>> result;
        // Kept in a variable because a coroutine lambda's captures live in the lambda object, not
        // in the coroutine's frame, and are still used after the co_await.
        auto write = [&]() -> QCoro::Task<void> {
            auto done = co_await port.setColor(color, notes, cancel);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            // Counted before control returns to the event loop, so events delivered later cannot
            // hide a result that came too early.
            seenAtResult = {first.seen.size(), second.seen.size()};
            result = std::move(done);
        };
        auto task = write();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        // If the wait ends without a result, the caller gets failed rather than an empty optional.
        return result.value_or(Unexpected{WriteFailure::failed});
    }

    // Declared ahead of the listeners, which call events() while being constructed, and so
    // destroyed after them; the termination handlers refer to this port.
    MemoryPort port;
    Listener first{port};
    Listener second{port};
    std::pair<std::size_t, std::size_t> seenAtResult;
    const NotePath a{FolderPath::root(), QStringLiteral("A.md")};
    const NotePath b{FolderPath::root(), QStringLiteral("B.md")};
    const NotePath c{FolderPath::root(), QStringLiteral("C.md")};

    static LibraryEvent colored(const NotePath& note, NoteColor color)
    {
        return LibraryEvent::noteRead(NoteEntry(note, {}, {}, NotePreview::text({}), color));
    }
};

TEST_F(FolderPortTest, EveryListenerHasHandledAWritesEventsWhenTheCallerResumes)
{
    ASSERT_TRUE(setColor(NoteColor::red, {b, a}));
    const std::vector<LibraryEvent> expected = {
        LibraryEvent::loaded(),
        LibraryEvent::batch({colored(a, NoteColor::red), colored(b, NoteColor::red)}),
    };
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    // Two each: loaded, then the one batch that holds both notes.
    EXPECT_EQ(seenAtResult, std::make_pair(std::size_t(2), std::size_t(2)));
}

TEST_F(FolderPortTest, AFailurePartwayReportsWhatWasDoneAndFailsWithAWriteFailure)
{
    port.vanished = {b};
    const auto done = setColor(NoteColor::gray, {a, b, c});
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), WriteFailure::missing);
    // A single event arrives bare, not wrapped in a batch.
    EXPECT_EQ(first.seen, (std::vector<LibraryEvent>{LibraryEvent::loaded(), colored(a, NoteColor::gray)}));
    EXPECT_EQ(seenAtResult.first, 2u);
}

TEST_F(FolderPortTest, ACancelledWriteStopsBetweenNotesAndStillEnds)
{
    CancelToken cancel;
    // The port checks its own copy of the token, so this relies on copies sharing their cancelled
    // state. By the time b comes up, the event for a is already gathered.
    port.touching = [&](const NotePath& note) {
        if (note == b)
            cancel.cancel();  // the user cancels while the first note is being written
    };
    ASSERT_TRUE(setColor(NoteColor::green, {a, b, c}, cancel));
    EXPECT_EQ(first.seen, (std::vector<LibraryEvent>{LibraryEvent::loaded(), colored(a, NoteColor::green)}));
}

TEST_F(FolderPortTest, ClosingFinishesEveryStreamAndLaterStreamsAreFinishedAtOnce)
{
    // Both loaded events must be in before closing, or the final comparison would depend on
    // timing.
    ASSERT_TRUE(waitUntil([&] { return !first.seen.empty() && !second.seen.empty(); }));
    port.close();
    Listener late(port);
    ASSERT_TRUE(waitUntil([&] { return first.ended && second.ended && late.ended; }));
    EXPECT_TRUE(late.seen.empty());
    // The executor still runs writes after close; broadcast just finds streams_ empty, so the
    // write succeeds and first.seen stays at loaded.
    ASSERT_TRUE(setColor(NoteColor::blue, {a}));  // reaches no one
    EXPECT_EQ(first.seen, std::vector<LibraryEvent>{LibraryEvent::loaded()});
}

}  // namespace folderPortTest
}  // namespace pennwick
