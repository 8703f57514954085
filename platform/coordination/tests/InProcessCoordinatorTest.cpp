/*
 * Drives the coordinator from several threads and checks who runs when, without relying on sleeps.
 * A Gate keeps one accessor inside its claim, and waitingCount shows when another request has been
 * queued behind it. Opening the gate then lets the queue run, and a Recorder keeps the order in
 * which accessors ran. Each test has its own coordinator, so the shared instance is not involved.
 */
#include "platform/coordination/InProcessCoordinator.h"

#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace pennwick;
using namespace std::chrono_literals;

namespace {

// Only a guard against a test hanging for ever; no result depends on timing.
constexpr auto patience = 20s;

// An accessor that stays inside its claim until the test opens the gate.
struct Gate {
    // A promise can be fulfilled only once, so each Gate serves a single accessor call.
    std::promise<void> entered;
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();

    // The returned function refers to this Gate, which must outlive the thread that runs it.
    std::function<void(const QString&)> holder()
    {
        return [this](const QString&) {
            entered.set_value();
            opened.wait();
        };
    }
};

// Waits until `count` requests are queued for a claim, that is, are blocked.
bool waitUntilWaiting(const InProcessCoordinator& c, std::size_t count)
{
    // A steady clock, so that a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (c.waitingCount() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct Recorder {
    // Accessors add from their own threads while the test reads the list, so both sides take this
    // lock.
    std::mutex lock;
    std::vector<QString> order;
    void add(const QString& s)
    {
        const std::lock_guard guard(lock);
        order.push_back(s);
    }
};

// Each case starts a second request that overlaps the first, with at least one of the two
// exclusive, and expects it to wait until the first accessor has returned.
TEST(InProcessCoordinator, OverlappingClaimsRunOneAfterTheOther)
{
    struct Case {
        const char* name;
        std::function<CoordinationResult(InProcessCoordinator&, const std::function<void(const QString&)>&)> first;
        std::function<CoordinationResult(InProcessCoordinator&, const std::function<void(const QString&)>&)> second;
    };
    using F = std::function<void(const QString&)>;
    const auto writeAt = [](const char* path) {
        return [path](InProcessCoordinator& c, const F& f) { return c.write(QString::fromUtf8(path), 0, f); };
    };
    const auto readAt = [](const char* path) {
        return [path](InProcessCoordinator& c, const F& f) { return c.read(QString::fromUtf8(path), f); };
    };
    const auto moveAt = [](const char* from, const char* to) {
        return [from, to](InProcessCoordinator& c, const F& f) {
            // A move hands its accessor two paths; only the source is passed on, so that moves fit
            // the same one-path signature as reads and writes.
            return c.move(QString::fromUtf8(from), QString::fromUtf8(to), [&](const QString& a, const QString&) { f(a); });
        };
    };
    // The pairs cover both directions of containment, a read on either side of a write, and each
    // end of a move. In the last, "/p/a/" and "/p/a" overlap because paths are cleaned before they
    // are compared.
    const Case cases[] = {
        {"a write on the folder, then one inside it", writeAt("/p/a"), writeAt("/p/a/n.md")},
        {"a write inside, then one on the folder", writeAt("/p/a/b/n.md"), writeAt("/p/a")},
        {"a read, then a write of the same file", readAt("/p/n.md"), writeAt("/p/n.md")},
        {"a write, then a read", writeAt("/p/n.md"), readAt("/p/n.md")},
        {"a read inside the target of a move", readAt("/p/x/n.md"), moveAt("/p/a.md", "/p/x")},
        {"a write at the source of a move", writeAt("/p/a.md"), moveAt("/p/a.md", "/p/y/a.md")},
        {"a spelling with a trailing slash", writeAt("/p/a/"), writeAt("/p/a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InProcessCoordinator coordinator;
        Recorder recorder;
        Gate gate;
        auto first = std::async(std::launch::async, [&] {
            const auto r = c.first(coordinator, [&](const QString& p) {
                recorder.add("first in");
                gate.holder()(p);
                recorder.add("first out");
            });
            EXPECT_TRUE(r.hasValue());
        });
        // The first claim must be held before the second is asked for, or the second thread could
        // win and the order would be chance.
        ASSERT_EQ(gate.entered.get_future().wait_for(patience), std::future_status::ready);
        auto second = std::async(std::launch::async, [&] {
            const auto r = c.second(coordinator, [&](const QString&) { recorder.add("second"); });
            EXPECT_TRUE(r.hasValue());
        });
        // The first request has already left the queue for the held list, so a count of 1 means
        // the second is blocked.
        ASSERT_TRUE(waitUntilWaiting(coordinator, 1));
        {
            const std::lock_guard guard(recorder.lock);
            EXPECT_EQ(recorder.order, std::vector<QString>({"first in"}));
        }
        gate.open.set_value();
        ASSERT_EQ(first.wait_for(patience), std::future_status::ready);
        ASSERT_EQ(second.wait_for(patience), std::future_status::ready);
        // "first out" is added inside the accessor, before the claim is released, so "second"
        // cannot come ahead of it.
        EXPECT_EQ(recorder.order, std::vector<QString>({"first in", "first out", "second"}));
    }
}

// The first two cases are writes on separate paths; the last two overlap but are both reads, which
// share.
TEST(InProcessCoordinator, ClaimsThatDoNotOverlapRunAtOnce)
{
    struct Case {
        const char* held;
        bool heldIsRead;
        const char* other;
        bool otherIsRead;
    };
    const Case cases[] = {
        {"/p/a", false, "/p/b", false},
        {"/p/a", false, "/p/ab", false},  // a longer name is not inside
        {"/p/n.md", true, "/p/n.md", true},
        {"/p", true, "/p/n.md", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " / " + c.other);
        InProcessCoordinator coordinator;
        Gate gate;
        auto held = std::async(std::launch::async, [&] {
            const QString path = QString::fromUtf8(c.held);
            (void)(c.heldIsRead ? coordinator.read(path, gate.holder()) : coordinator.write(path, 0, gate.holder()));
        });
        ASSERT_EQ(gate.entered.get_future().wait_for(patience), std::future_status::ready);
        // Runs to its end while the first claim is still held.
        auto other = std::async(std::launch::async, [&] {
            bool ran = false;
            const QString path = QString::fromUtf8(c.other);
            const auto f = [&](const QString&) { ran = true; };
            (void)(c.otherIsRead ? coordinator.read(path, f) : coordinator.write(path, 0, f));
            return ran;
        });
        // The result is noted before the gate opens but asserted only afterwards. A future from
        // std::async waits for its thread when destroyed, so leaving the test with the gate shut
        // would hang it.
        const bool finished = other.wait_for(patience) == std::future_status::ready;
        gate.open.set_value();
        held.wait();
        ASSERT_TRUE(finished);
        EXPECT_TRUE(other.get());
    }
}

// The later reader does not conflict with the reader inside, only with the writer queued ahead of
// it. Tickets are 1 for the held read, 2 for the write and 3 for the later read, and the last two
// must run in that order.
TEST(InProcessCoordinator, AWaitingWriterIsNotOvertakenByLaterReaders)
{
    InProcessCoordinator coordinator;
    Recorder recorder;
    Gate gate;
    auto reader = std::async(std::launch::async, [&] { (void)coordinator.read("/p/n.md", gate.holder()); });
    ASSERT_EQ(gate.entered.get_future().wait_for(patience), std::future_status::ready);
    auto writer = std::async(std::launch::async,
                             [&] { (void)coordinator.write("/p/n.md", 0, [&](const QString&) { recorder.add("write"); }); });
    // Waiting for the writer to be queued before the next thread starts is what fixes the ticket
    // order.
    ASSERT_TRUE(waitUntilWaiting(coordinator, 1));
    auto later = std::async(std::launch::async,
                            [&] { (void)coordinator.read("/p/n.md", [&](const QString&) { recorder.add("read"); }); });
    ASSERT_TRUE(waitUntilWaiting(coordinator, 2));
    gate.open.set_value();
    ASSERT_EQ(writer.wait_for(patience), std::future_status::ready);
    ASSERT_EQ(later.wait_for(patience), std::future_status::ready);
    EXPECT_EQ(recorder.order, std::vector<QString>({"write", "read"}));
}

// "/p/a/n.md" lies inside "/p/a" and both claims are exclusive, so the inner one is granted only
// because the same thread owns the outer.
TEST(InProcessCoordinator, AThreadMayNestClaimsInsideItsOwn)
{
    InProcessCoordinator coordinator;
    bool inner = false;
    auto outer = std::async(std::launch::async, [&] {
        return coordinator.write("/p/a", 0, [&](const QString&) {
            (void)coordinator.write("/p/a/n.md", WritingOptions::forMerging, [&](const QString&) { inner = true; });
        });
    });
    ASSERT_EQ(outer.wait_for(patience), std::future_status::ready);
    EXPECT_TRUE(outer.get().hasValue());
    // Reading the plain bool is sound here because the finished future orders the other thread's
    // write before it.
    EXPECT_TRUE(inner);
}

TEST(InProcessCoordinator, ItsOwnFailureComesBeforeTheStepsAndStopsTheStep)
{
    InProcessCoordinator coordinator;
    bool ran = false;
    const auto result = coordinator.write("relative/n.md", 0, [&](const QString&) { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_FALSE(result.hasValue());
    // One relative path refuses the whole move, although the source alone would be usable.
    EXPECT_FALSE(coordinator.move("/p/a", "b", [&](const QString&, const QString&) { ran = true; }).hasValue());
    EXPECT_FALSE(ran);

    const Expected<void, PlatformError> stepFailed = Unexpected(FileError::make(FileError::fileWriteFileExists));
    // When both have failed, the coordination's error is the one reported; the step's own shows
    // only when the coordination succeeded.
    EXPECT_EQ(coordinatedOutcome(result, stepFailed).error(), result.error());
    EXPECT_EQ(coordinatedOutcome(CoordinationResult(), stepFailed).error(), stepFailed.error());
    EXPECT_TRUE(coordinatedOutcome(CoordinationResult(), Expected<void, PlatformError>()).hasValue());

    QString given;
    ASSERT_TRUE(coordinator.write("/p//a/./n.md", 0, [&](const QString& p) { given = p; }).hasValue());
    // The accessor is given the cleaned path, not the caller's spelling: the double slash and the
    // "." are gone.
    EXPECT_EQ(given, "/p/a/n.md");
}

}  // namespace
