/*
 * Checks the category names, the filling of patterns and the route of lines to a sink. The pattern
 * tests compare whole strings and need no sink. The thread test logs from four threads and the
 * main one into a RecordingSink, then checks counts and order on a copy after that sink is gone.
 */
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pennwick {
namespace {

using namespace AppLog;

TEST(AppLog, CategoriesSitUnderTheSubsystem)
{
    EXPECT_STREQ(category(Category::app).categoryName(), "app.corvalo.pennwick.app");
    EXPECT_STREQ(category(Category::updates).categoryName(), "app.corvalo.pennwick.updates");
    EXPECT_STREQ(subsystem, "app.corvalo.pennwick");
}

TEST(AppLog, FormatFillsThePlaceholdersInOrder)
{
    // Value turns each argument into text beforehand, so an int and a qint64 can both fill
    // "%{public}ld"; the letters of the placeholder choose no conversion.
    EXPECT_EQ(format(u"folder read: %{public}ld folders, %{public}ld notes, %{public}ld parts, first in %{public}ld ms, all in %{public}ld ms",
                     {1, 0, 2, qint64(15), 40}),
              QStringLiteral("folder read: 1 folders, 0 notes, 2 parts, first in 15 ms, all in 40 ms"));
    EXPECT_EQ(format(u"write failed: %{public}s %{public}s", {"renameNote", QStringLiteral("WriteFailure")}),
              QStringLiteral("write failed: renameNote WriteFailure"));
    EXPECT_EQ(format(u"links: %{public}s, %{public}ld candidates, %{public}ld changed", {"read", 3, 2}),
              QStringLiteral("links: read, 3 candidates, 2 changed"));
    // "%%" uses up no value, so the 7 is still there for "%d".
    EXPECT_EQ(format(u"100%% of %d", {7}), QStringLiteral("100% of 7"));
    EXPECT_EQ(format(u"launch", {}), QStringLiteral("launch"));
    // A value that itself holds a placeholder is not read again.
    EXPECT_EQ(format(u"folder did not open: %{public}s", {"%{public}s"}), QStringLiteral("folder did not open: %{public}s"));
    EXPECT_EQ(format(u"%{public}s and %{public}s", {"one"}), QStringLiteral("one and %{public}s"));
    // A % at the very end stands for itself, and the value goes unused.
    EXPECT_EQ(format(u"trailing %", {1}), QStringLiteral("trailing %"));
}

struct Refusal {
    int code = 0;
};

// Lives in the same namespace as Refusal so that argument-dependent lookup finds it from AppLog's
// templates; this operator is what makes the type DebugPrintable.
QDebug operator<<(QDebug debug, const Refusal& refusal)
{
    // Restores the stream's settings on return, so nospace() does not carry over to what the
    // caller prints next.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Refusal(" << refusal.code << ')';
    return debug;
}

TEST(AppLog, AValueThatPrintsItselfIsLoggedAsItPrints)
{
    EXPECT_EQ(format(u"write failed: %{public}s %{public}s", {"renameNote", Refusal{13}}),
              QStringLiteral("write failed: renameNote Refusal(13)"));
    EXPECT_EQ(debugText(Refusal{7}), QStringLiteral("Refusal(7)"));
}

TEST(AppLog, SinkReceivesLinesFromEveryThreadWhileItLives)
{
    std::vector<Record> kept;
    {
        RecordingSink sink;
        std::vector<std::thread> threads;
        // The lambda copies t, because the loop goes on changing it while the threads run.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 50; ++i)
                    app(Level::notice, format(u"thread %d line %d", {t, i}));
            });
        updates(Level::error, QStringLiteral("update check failed"));
        // Joined before the sink is read, or some lines might not have arrived yet.
        for (auto& th : threads)
            th.join();
        kept = sink.records();
        EXPECT_EQ(sink.messages(Category::updates), std::vector<QString>{QStringLiteral("update check failed")});
        EXPECT_EQ(sink.messages(Category::app).size(), 200u);
    }
    // Four threads of 50 lines, plus the one update line.
    ASSERT_EQ(kept.size(), 201u);
    // Each thread's lines keep their order.
    for (int t = 0; t < 4; ++t) {
        // Threads may interleave freely, so each one's lines are picked out by prefix and must
        // count from 0 to 49 without a gap.
        int expected = 0;
        for (const auto& r : kept) {
            if (r.message.startsWith(QStringLiteral("thread %1 ").arg(t))) {
                EXPECT_EQ(r.message, QStringLiteral("thread %1 line %2").arg(t).arg(expected));
                ++expected;
            }
        }
        EXPECT_EQ(expected, 50);
    }
    // Gone with its sink: later lines reach only Qt's logging.
    RecordingSink later;
    // The earlier sink's lines are not carried over, so this is the only record that the new one
    // holds.
    app(Level::info, QStringLiteral("launch"));
    EXPECT_EQ(later.records(), (std::vector<Record>{{Category::app, Level::info, QStringLiteral("launch")}}));
}

}  // namespace
}  // namespace pennwick
