/*
 * Runs FolderWatcher on real folders in a temporary directory and checks the events it reports.
 * Watching starts a watcher and gathers its batches; a test then changes the disk with plain file
 * calls and waits until a matching event is among those gathered. Delivery is asynchronous, so an
 * absent event is looked for only after a later change has arrived or a set time has passed. The
 * fixture gives each test a fresh root and the number of watchers already running, against which
 * start and teardown are measured. Small watch limits and short rounds bring out the polling that
 * stands in for watches.
 */
#include "platform/folder-watcher/FolderWatcher.h"

#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pennwick {
namespace {

using testing::waitUntil;

// A watcher's batches as a consumer on the GUI thread receives them.
struct Watching {
    explicit Watching(const QString& root, WatcherOptions options = {})
    {
        auto started = FolderWatcher::start(root, options);
        watcher = started.watcher;
        changes = std::move(started.changes);
        // Both callbacks capture this, so a Watching has to stay where it was built; its QObject
        // member already rules out copying.
        changes.consume(
            &context, [this](FolderWatcher::Batch b) { batches.push_back(std::move(b)); }, [this] { ended = true; });
    }

    std::vector<FolderEvent> all() const
    {
        std::vector<FolderEvent> out;
        for (const auto& b : batches)
            out.insert(out.end(), b.begin(), b.end());
        return out;
    }
    // Compares the whole path, so an event of a file never counts for its folder. Without a test,
    // whatever flags the event carries will do.
    bool saw(const QString& path, const std::function<bool(const FolderSignals&)>& test = {}) const
    {
        const auto events = all();
        return std::any_of(events.begin(), events.end(),
                           [&](const FolderEvent& e) { return e.path == path && (!test || test(e.flags)); });
    }
    // Waits, as a hang guard only, for an event of the path.
    bool waitFor(const QString& path, const std::function<bool(const FolderSignals&)>& test = {})
    {
        // Events gathered earlier count too, so a test that needs a fresh one clears batches
        // before it makes the change.
        return waitUntil([&] { return saw(path, test); });
    }

    QObject context;
    std::shared_ptr<FolderWatcher> watcher;
    EventStream<FolderWatcher::Batch> changes;
    std::vector<FolderWatcher::Batch> batches;
    bool ended = false;
};

// Opens with WriteOnly by default, which empties an existing file; Append keeps its text. The file
// closes on return, so the bytes have reached the system by then.
void write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    // A failed ASSERT returns from this helper alone: the test is marked failed but goes on after
    // the call.
    ASSERT_TRUE(file.open(mode)) << path.toStdString();
    file.write(bytes);
}

class FolderWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::application();
        ASSERT_TRUE(dir.isValid());
        // Events are matched by exact path, so symbolic links in the temporary path are resolved
        // first. The root is a folder inside the temporary one, which leaves room beside it for
        // folders the watcher must not report, and lets a test delete or move the root itself.
        root = QDir(dir.path()).canonicalPath() + QStringLiteral("/project");
        ASSERT_TRUE(QDir().mkpath(root));
        // The last test's watcher may still be winding down on a busy machine.
        testing::waitUntil([] { return FolderWatcher::runningCount() == 0; });
        // Tests compare with this rather than with zero, as the wait above may run out while a
        // watcher is still going.
        baseline = FolderWatcher::runningCount();
    }
    QString at(const QString& relative) const { return root + u'/' + relative; }

    QTemporaryDir dir;
    QString root;
    int baseline = 0;
};

TEST_F(FolderWatcherTest, FileChangesArriveWithTheirKindAndWhatHappened)
{
    Watching w(root);
    write(at(u"a.md"_qs), "one");
    ASSERT_TRUE(w.waitFor(at(u"a.md"_qs), [](auto f) { return f.isFile && f.isCreated; }));
    write(at(u"a.md"_qs), " two", QIODevice::Append);
    // An append is recognised by what it is not: an event of the file that says neither created
    // nor removed.
    ASSERT_TRUE(w.waitFor(at(u"a.md"_qs), [](auto f) { return f.isFile && !f.isCreated && !f.isRemoved; }));
    ASSERT_TRUE(QFile::rename(at(u"a.md"_qs), at(u"b.md"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"b.md"_qs), [](auto f) { return f.isFile && f.isRenamed; }));
    // A rename is told under both names. The old one is not waited for: it must be there by the
    // time the new one is.
    EXPECT_TRUE(w.saw(at(u"a.md"_qs), [](auto f) { return f.isRenamed; }));
    // Events of b.md are already gathered, so a wait by path would be met by an old one; the count
    // shows when something new has come.
    const std::size_t before = w.all().size();
    const QByteArray label = "2";
    ASSERT_EQ(::setxattr(QFile::encodeName(at(u"b.md"_qs)).constData(), "user.test", label.constData(), 1, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return w.all().size() > before; }));
    // Compares the whole event: a changed attribute sets isFile and leaves the other flags at
    // their defaults.
    EXPECT_EQ(w.all().back(), (FolderEvent{at(u"b.md"_qs), FolderSignals{.isFile = true}}));
    ASSERT_TRUE(QFile::remove(at(u"b.md"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"b.md"_qs), [](auto f) { return f.isFile && f.isRemoved; }));
}

TEST_F(FolderWatcherTest, WalkingBesideAReadingWatchesEachFolderBeforeItIsRead)
{
    // Many folders, so that the walk is still going on when the reading asks for the last.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("f%1/inner").arg(i))));
    ASSERT_TRUE(QDir().mkpath(at(u".hidden/inner"_qs)));
    Watching w(root, WatcherOptions{.walkBeside = true});
    EXPECT_EQ(FolderWatcher::runningCount(), baseline + 1);  // counted while it walks
    // Paths given here are relative to the root. The call must not return before the folder has
    // its watch, or the write below could go unreported.
    w.watcher->watchBeforeReading(u"f199/inner"_qs);
    // Asking for a hidden folder by name does not get it watched, as the check after the walk
    // shows.
    w.watcher->watchBeforeReading(u".hidden/inner"_qs);
    write(at(u"f199/inner/n.md"_qs), "read");
    write(at(u".hidden/inner/n.md"_qs), "never watched");
    ASSERT_TRUE(w.waitFor(at(u"f199/inner/n.md"_qs), [](auto f) { return f.isFile && f.isCreated; }));
    // Changes are handed over once the walk is done; by then every folder is watched.
    write(at(u"f0/inner/n.md"_qs), "walked");
    ASSERT_TRUE(w.waitFor(at(u"f0/inner/n.md"_qs)));
    // Meaningful only here: the hidden file was written before the f0 one, whose event has now
    // arrived.
    EXPECT_FALSE(w.saw(at(u".hidden/inner/n.md"_qs)));
    EXPECT_EQ(FolderWatcher::runningCount(), baseline + 1);
    w.watcher->stop();
    ASSERT_TRUE(waitUntil([&] { return w.ended && FolderWatcher::runningCount() == baseline; }));
}

TEST_F(FolderWatcherTest, ChangesOfOneMomentTravelTogether)
{
    Watching w(root);
    for (int i = 0; i < 50; ++i)
        write(at(QStringLiteral("n%1.md").arg(i)), "x");
    // Counts creations only, since one file may bring further events, for its written text for
    // instance.
    ASSERT_TRUE(waitUntil([&] {
        const auto events = w.all();
        return std::count_if(events.begin(), events.end(), [](auto& e) { return e.flags.isCreated; }) >= 50;
    }));
    // The writing takes a moment itself and may straddle the end of a batch, so a few batches are
    // allowed, but nowhere near one per file.
    EXPECT_LE(w.batches.size(), 3u);
}

TEST_F(FolderWatcherTest, NewFoldersAreWatchedAtOnceAndMovedFoldersReportUnderTheirNewPath)
{
    Watching w(root);
    // Three folders appear at once, and b and c may exist before a has a watch. The watcher
    // therefore has to look inside a new folder, not just watch it.
    ASSERT_TRUE(QDir().mkpath(at(u"a/b/c"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"a"_qs), [](auto f) { return f.isDirectory && f.isCreated; }));
    write(at(u"a/b/c/n.md"_qs), "deep");
    ASSERT_TRUE(w.waitFor(at(u"a/b/c/n.md"_qs)));

    ASSERT_TRUE(QDir().mkpath(at(u"x"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"x"_qs)));  // watched from its event on
    ASSERT_TRUE(QDir().rename(at(u"a"_qs), at(u"x/a"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"x/a"_qs), [](auto f) { return f.isDirectory && f.isRenamed; }));
    EXPECT_TRUE(w.saw(at(u"a"_qs), [](auto f) { return f.isDirectory && f.isRenamed; }));
    write(at(u"x/a/b/c/m.md"_qs), "moved");
    ASSERT_TRUE(w.waitFor(at(u"x/a/b/c/m.md"_qs)));
    // m.md is written only after the move, so an event under the old path would mean that the
    // folders below the moved one kept their former names.
    EXPECT_FALSE(w.saw(at(u"a/b/c/m.md"_qs)));
}

TEST_F(FolderWatcherTest, AFolderMovedOutStopsReportingAndOneMovedInIsWatched)
{
    const QString outside = dir.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(at(u"away/inner"_qs)));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/arriving/inner")));
    Watching w(root);
    ASSERT_TRUE(QDir().rename(at(u"away"_qs), outside));
    ASSERT_TRUE(w.waitFor(at(u"away"_qs), [](auto f) { return f.isRenamed; }));
    // Written before the second folder moves in, so that by the time the arrived folder's events
    // are in, a report of this file would be too.
    write(outside + QStringLiteral("/inner/late.md"), "not ours");
    ASSERT_TRUE(QDir().rename(dir.path() + QStringLiteral("/arriving"), at(u"arrived"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"arrived"_qs), [](auto f) { return f.isDirectory && f.isRenamed; }));
    write(at(u"arrived/inner/n.md"_qs), "ours");
    ASSERT_TRUE(w.waitFor(at(u"arrived/inner/n.md"_qs)));
    for (const FolderEvent& e : w.all())
        EXPECT_FALSE(e.path.contains(u"late.md")) << e.path.toStdString();
}

TEST_F(FolderWatcherTest, HiddenFoldersButTheTrashAreNotWatched)
{
    ASSERT_TRUE(QDir().mkpath(at(u".git/objects"_qs)));
    ASSERT_TRUE(QDir().mkpath(at(u".trash/old"_qs)));
    Watching w(root);
    // The hidden write goes first: once the trash's event has arrived, one from .git would have
    // arrived as well.
    write(at(u".git/objects/x"_qs), "x");
    write(at(u".trash/old/gone.md"_qs), "x");
    ASSERT_TRUE(w.waitFor(at(u".trash/old/gone.md"_qs)));
    EXPECT_FALSE(w.saw(at(u".git/objects/x"_qs)));
}

TEST_F(FolderWatcherTest, TheRootDeletedIsARootChange)
{
    ASSERT_TRUE(QDir().mkpath(at(u"sub/inner"_qs)));
    write(at(u"sub/n.md"_qs), "x");
    Watching w(root);
    ASSERT_TRUE(QDir(root).removeRecursively());
    ASSERT_TRUE(w.waitFor(root, [](auto f) { return f.rootChanged; }));
}

TEST_F(FolderWatcherTest, TheRootHeldOpenAndDeletedOrMovedAwayIsARootChange)
{
    // A deleted folder that is still open reports nothing of its own.
    const QString away = dir.path() + QStringLiteral("/away");
    for (const bool deleting : {true, false}) {
        // The first pass deletes the root, so the second needs it made again; on the first pass it
        // exists and mkpath simply succeeds.
        ASSERT_TRUE(QDir().mkpath(root));
        QDir held(root);
        // The open descriptor keeps the deleted folder's inode alive, which is what holds back its
        // own deletion event.
        const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        Watching w(root);
        ASSERT_TRUE(deleting ? QDir(root).removeRecursively() : QDir().rename(root, away));
        // An EXPECT, so that a failure still reaches the close and the second case.
        EXPECT_TRUE(w.waitFor(root, [](auto f) { return f.rootChanged; })) << deleting;
        ::close(fd);
    }
}

TEST_F(FolderWatcherTest, WhoMayUseTheRootChangingIsARootChangeButItsDatesAreNot)
{
    Watching w(root);
    const QByteArray path = QFile::encodeName(root);
    // Null times set both dates to now, a change to the root's metadata that leaves its
    // permissions alone.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), nullptr, 0), 0);
    write(at(u"after-the-dates.md"_qs), "x");
    ASSERT_TRUE(w.waitFor(at(u"after-the-dates.md"_qs)));
    EXPECT_FALSE(w.saw(root, [](auto f) { return f.rootChanged; }));

    // Access is taken away and then given back, and each has to be reported. Ending on 0700 also
    // lets the temporary directory be removed afterwards.
    for (const mode_t mode : {0000, 0700}) {
        // Without this, the event of the first mode would satisfy the wait for the second.
        w.batches.clear();
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        EXPECT_TRUE(w.waitFor(root, [](auto f) { return f.rootChanged; })) << std::oct << mode;
    }
}

TEST_F(FolderWatcherTest, AnOverflowIsEventsDroppedAtTheRootAndWatchingGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(at(u"sub"_qs)));
    Watching w(root);
    w.watcher->simulateOverflow();
    ASSERT_TRUE(w.waitFor(root, [](auto f) { return f.kernelDropped; }));
    // Goes into a folder that existed before the overflow, so its watch must have outlived it.
    write(at(u"sub/after.md"_qs), "x");
    ASSERT_TRUE(w.waitFor(at(u"sub/after.md"_qs)));
}

TEST_F(FolderWatcherTest, OutOfWatchesIsLoggedOnceAndTheFolderIsReadInstead)
{
    AppLog::RecordingSink log;
    // The root takes the single watch, so both folders made below find none left.
    Watching w(root, WatcherOptions{.watchLimit = 1});
    ASSERT_TRUE(QDir().mkpath(at(u"one"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"one"_qs), [](auto f) { return f.mustScanSubDirs; }));
    ASSERT_TRUE(QDir().mkpath(at(u"two"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"two"_qs), [](auto f) { return f.mustScanSubDirs; }));
    const auto lines = log.messages(AppLog::Category::app);
    // Two folders went without a watch, yet one line is logged.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u"no watches left"); }), 1);
}

// With the watches run out, the folders left without one are looked at on a timer: each
// kind of change in them, however deep, arrives as a folder to read anew, and the
// watcher says once that it looks instead of watching.
TEST_F(FolderWatcherTest, FoldersWithoutAWatchAreLookedAtOnATimer)
{
    ASSERT_TRUE(QDir().mkpath(at(u"Work/Deep/Deeper"_qs)));
    write(at(u"Work/Deep/Plan.md"_qs), "one");
    int told = 0;
    // The root uses up the one watch, leaving Work and everything below it to the timer.
    Watching w(root, WatcherOptions{.watchLimit = 1, .pollRound = std::chrono::milliseconds(300),
                                    .onPolling = [&] { ++told; }});
    const auto readAnew = [](auto f) { return f.isDirectory && f.mustScanSubDirs; };
    // Its first look reads the folder once, for what changed before it.
    ASSERT_TRUE(w.waitFor(at(u"Work"_qs), readAnew));

    // A look at an unchanged tree finds nothing.
    w.batches.clear();
    // The second is long enough for about three rounds of 300 ms, so repeated looks must stay
    // silent too.
    EXPECT_FALSE(waitUntil([&] { return !w.batches.empty(); }, 1000));

    // The cases run in order and build on one another: the third removes the note the second
    // rewrote, and the last writes into the folder the fourth made. "one" and "two" are both three
    // bytes, so size alone cannot give the second change away.
    const struct {
        const char* what;
        std::function<void()> change;
        QString folder;  // the one read anew
    } changes[] = {
        {"a note added deep down", [&] { write(at(u"Work/Deep/Deeper/New.md"_qs), "x"); }, u"Work/Deep/Deeper"_qs},
        {"a note's text changed, same size", [&] { write(at(u"Work/Deep/Plan.md"_qs), "two"); }, u"Work/Deep"_qs},
        {"a note removed", [&] { QFile::remove(at(u"Work/Deep/Plan.md"_qs)); }, u"Work/Deep"_qs},
        {"a folder added", [&] { QDir().mkpath(at(u"Work/Deep/Deeper/Fresh"_qs)); }, u"Work/Deep/Deeper"_qs},
        {"a note in the added folder", [&] { write(at(u"Work/Deep/Deeper/Fresh/In.md"_qs), "y"); },
         u"Work/Deep/Deeper/Fresh"_qs},
    };
    for (const auto& [what, change, folder] : changes) {
        // Cleared before the change, not after, or its own event could be thrown away.
        w.batches.clear();
        change();
        EXPECT_TRUE(w.waitFor(at(folder), readAnew)) << what;
    }
    EXPECT_EQ(told, 1);
}

// A folder left without a watch takes one back once a watch is freed: a change in it then
// arrives as the file that changed, at once, rather than as the folder to read anew on the
// timer's next look.
TEST_F(FolderWatcherTest, AFolderOnTheTimerTakesBackAWatchOnceOneIsFree)
{
    ASSERT_TRUE(QDir().mkpath(at(u"Old"_qs)));
    // The root and Old take the two watches, so New, made afterwards, starts out on the timer.
    Watching w(root, WatcherOptions{.watchLimit = 2, .pollRound = std::chrono::milliseconds(400)});
    ASSERT_TRUE(QDir().mkpath(at(u"New"_qs)));
    ASSERT_TRUE(w.waitFor(at(u"New"_qs), [](auto f) { return f.mustScanSubDirs; }));

    // The deleted folder's watch goes with it, and the next round hands it on.
    ASSERT_TRUE(QDir(at(u"Old"_qs)).removeRecursively());
    ASSERT_TRUE(w.waitFor(at(u"Old"_qs)));
    // The condition is never met, so this just lets 1200 ms pass, three rounds of 400 ms, while
    // events are still handled.
    waitUntil([] { return false; }, 1200);
    w.batches.clear();
    write(at(u"New/Plan.md"_qs), "x");
    // Waits for the file's own path: a look on the timer would name only the folder New.
    EXPECT_TRUE(w.waitFor(at(u"New/Plan.md"_qs))) << "still only looked at on the timer";
}

TEST_F(FolderWatcherTest, AChangeInAFolderWithoutAWatchShowsWithinTheBound)
{
    ASSERT_TRUE(QDir().mkpath(at(u"Work"_qs)));
    Watching w(root, WatcherOptions{.watchLimit = 1});
    ASSERT_TRUE(w.waitFor(at(u"Work"_qs)));
    // Drops the event of the first look, which has the same path as the one timed below.
    w.batches.clear();
    QElapsedTimer took;
    took.start();
    write(at(u"Work/New.md"_qs), "x");
    // Thirty seconds merely keep a hang from lasting; the bound itself is checked on the elapsed
    // time.
    ASSERT_TRUE(waitUntil([&] { return w.saw(at(u"Work"_qs)); }, 3 * 10'000));
    EXPECT_LT(took.elapsed(), std::chrono::milliseconds(FolderWatcher::pollingBound).count());
}

// Every change made before a catch-up has been told when it returns, long before its
// batch is due; folders on the timer are named, and a stopped watcher vouches for nothing.
TEST_F(FolderWatcherTest, ACatchUpTellsEveryChangeMadeBeforeIt)
{
    ASSERT_TRUE(QDir().mkpath(at(u"Deep/Er"_qs)));
    // The callback may run on another thread than the test's, so told is touched only under this
    // lock.
    std::mutex toldLock;
    std::vector<std::pair<QByteArray, FolderSignals>> told;
    WatcherOptions options;
    options.latency = std::chrono::minutes(10);  // no batch before the catch-up
    options.pollRound = std::chrono::minutes(10);
    options.watchLimit = 2;  // the top and one folder below it; the other is on the timer
    options.onChange = [&](const QByteArray& relative, const FolderSignals& flags) {
        const std::lock_guard hold(toldLock);
        told.emplace_back(relative, flags);
    };
    Watching w(root, options);
    write(at(u"a.md"_qs), "one");
    ASSERT_TRUE(QFile::rename(at(u"a.md"_qs), at(u"b.md"_qs)));
    const auto polled = w.watcher->catchUp();
    ASSERT_TRUE(polled);
    // The folder is named relative to the root, and Deep is absent because it holds the second
    // watch.
    EXPECT_EQ(*polled, std::vector<QByteArray>{"Deep/Er"});
    {
        const std::lock_guard hold(toldLock);
        const auto tells = [&](const QByteArray& path, bool (*test)(const FolderSignals&)) {
            return std::any_of(told.begin(), told.end(), [&](const auto& t) { return t.first == path && test(t.second); });
        };
        EXPECT_TRUE(tells("a.md", [](const FolderSignals& f) { return f.isFile && f.isCreated; }));
        EXPECT_TRUE(tells("b.md", [](const FolderSignals& f) { return f.isFile && f.isRenamed; }));
    }
    // What was told came through onChange alone; the stream's batch is still waiting out its ten
    // minutes.
    EXPECT_TRUE(w.batches.empty());
    EXPECT_TRUE(w.watcher->isRunning());

    w.watcher->stop();
    EXPECT_FALSE(w.watcher->isRunning());
    // No value at all, which differs from an empty list: that would say that no folder is on the
    // timer.
    EXPECT_FALSE(w.watcher->catchUp());
}

TEST_F(FolderWatcherTest, StoppingEndsTheStreamOnceAndTearsTheWatcherDown)
{
    Watching w(root);
    EXPECT_EQ(FolderWatcher::runningCount(), baseline + 1);
    w.watcher->stop();
    // A second stop has to be harmless. Teardown may finish after stop returns, hence the wait for
    // both the stream's end and the count.
    w.watcher->stop();
    ASSERT_TRUE(waitUntil([&] { return w.ended && FolderWatcher::runningCount() == baseline; }));
}

TEST_F(FolderWatcherTest, DroppingTheStreamStopsTheWatcher)
{
    {
        // The end of the block lets go of the stream and the watcher's handle without a call to
        // stop.
        Watching w(root);
        EXPECT_EQ(FolderWatcher::runningCount(), baseline + 1);
    }
    ASSERT_TRUE(waitUntil([&] { return FolderWatcher::runningCount() == baseline; }));
}

TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedEndsAtOnce)
{
    // Starting on a missing folder still yields a stream to consume; the failure shows as that
    // stream ending, with no watcher left counted.
    Watching w(root + QStringLiteral("/missing"));
    ASSERT_TRUE(waitUntil([&] { return w.ended; }));
    EXPECT_EQ(FolderWatcher::runningCount(), baseline);
}

}  // namespace
}  // namespace pennwick
