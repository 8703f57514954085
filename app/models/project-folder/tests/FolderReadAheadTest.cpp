#include "app/models/project-folder/FolderReadAhead.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"
#include "platform/execution/WorkerPool.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pennwick {
namespace folderReadAheadTest {

using namespace testing;

class FolderReadAheadTest : public ProjectFixture {
protected:
    // Three levels, several folders wide, a note in each: enough for the readers to run
    // ahead of the walk.
    void makeTree()
    {
        for (const char* top : {"A", "B", "C", "D"})
            for (const char* mid : {"1", "2", "3"})
                for (const char* low : {"x", "y"})
                    write(QStringLiteral("%1/%2/%3/n.md").arg(QLatin1String(top), QLatin1String(mid), QLatin1String(low)),
                          QByteArray("# ") + top + mid + low);
        write(QStringLiteral("top.md"), "top");
    }

    std::shared_ptr<RootedFolder> rooted()
    {
        auto opened = RootedFolder::open(root);
        EXPECT_TRUE(opened);
        return opened ? *opened : nullptr;
    }

    // The walk as one thread does it: breadth first, each folder's subfolders in listing
    // order, every folder read when its turn comes.
    std::vector<LibraryEvent> readOneByOne(const std::shared_ptr<RootedFolder>& disk)
    {
        std::vector<LibraryEvent> events;
        std::vector<FolderPath> queue{FolderPath::root()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            FolderScan scan = FolderReader::list(*disk, queue[i]);
            EXPECT_TRUE(scan.contents);
            for (const QString& name : scan.contents->folders)
                queue.push_back(queue[i].appending(name));
            events.push_back(LibraryEvent::folderRead(queue[i], *scan.contents));
        }
        return events;
    }
};

TEST_F(FolderReadAheadTest, AWalkWithReadersAheadGivesTheSameEventsInTheSameOrder)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    const std::vector<LibraryEvent> expected = readOneByOne(disk);
    ASSERT_EQ(expected.size(), 1u + 4 + 12 + 24);

    FolderReader reader(disk);
    std::vector<LibraryEvent> acted;
    const auto events = reader.readSubtree(FolderPath::root(), CancelToken(),
                                           [&](const LibraryEvent& e) { acted.push_back(e); });
    EXPECT_EQ(events, expected);
    EXPECT_EQ(acted, expected);
}

TEST_F(FolderReadAheadTest, TheWalkReadsOnItsOwnWhenEveryPoolThreadIsBusy)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    const std::vector<LibraryEvent> expected = readOneByOne(disk);

    // Every thread of the shared pool waits until the walk is over.
    QThreadPool* pool = &workerPool();
    std::mutex lock;
    std::condition_variable released;
    bool walked = false;
    int blocked = 0;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&] {
            std::unique_lock guard(lock);
            ++blocked;
            released.notify_all();
            released.wait(guard, [&] { return walked; });
        });
    {
        std::unique_lock guard(lock);
        released.wait(guard, [&] { return blocked == pool->maxThreadCount(); });
    }

    FolderReader reader(disk);
    const auto events = reader.readSubtree(FolderPath::root(), CancelToken());
    {
        const std::lock_guard guard(lock);
        walked = true;
    }
    released.notify_all();
    pool->waitForDone();
    EXPECT_EQ(events, expected);
}

// A reader holding the folder the walk wants next does not put the walk to sleep: the walk
// reads the folders after it that no reader has started. Readers here hold their folders
// until the walk reads one beside them, or for five seconds, which only a walk asleep
// lets pass.
TEST_F(FolderReadAheadTest, TheWalkReadsTheFoldersAheadWhileAReaderHoldsTheOneItWants)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    const std::thread::id walk = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable changed;
    int held = 0;
    bool walkedBeside = false;
    bool heldTooLong = false;
    const auto list = [&](const FolderPath& path, const FolderReader::NotesSoFar&) {
        std::unique_lock guard(lock);
        if (std::this_thread::get_id() == walk) {
            walkedBeside = walkedBeside || held > 0;
        } else {
            ++held;
            changed.notify_all();
            if (!changed.wait_for(guard, std::chrono::seconds(5), [&] { return walkedBeside; }))
                heldTooLong = true;
            --held;
        }
        changed.notify_all();
        guard.unlock();
        return FolderReader::list(*disk, path);
    };
    std::vector<FolderPath> order;
    for (const char* top : {"A", "B", "C", "D"})
        for (const char* mid : {"", "1", "2", "3"})
            order.push_back(*mid ? folder({top, mid}) : folder({top}));
    {
        FolderReadAhead ahead(list, CancelToken());
        for (const FolderPath& path : order)
            ahead.add(path);
        {
            // The first folder is a reader's before the walk asks for it.
            std::unique_lock guard(lock);
            EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return held > 0; }));
        }
        for (const FolderPath& path : order) {
            const FolderScan scan = ahead.next();
            const FolderScan direct = FolderReader::list(*disk, path);
            EXPECT_TRUE(scan.contents && direct.contents && *scan.contents == *direct.contents)
                << path.description().toStdString();
        }
    }
    EXPECT_TRUE(workerPool().waitForDone(60000));
    EXPECT_TRUE(walkedBeside);
    EXPECT_FALSE(heldTooLong);
}

TEST_F(FolderReadAheadTest, ACancelledWalkStopsBeforeTheNextFolderAndLeavesNoReaderBehind)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    FolderReader reader(disk);
    CancelToken cancel;
    std::size_t seen = 0;
    const auto events = reader.readSubtree(FolderPath::root(), cancel, [&](const LibraryEvent&) {
        if (++seen == 3)
            cancel.cancel();
    });
    EXPECT_EQ(events.size(), 3u);
    // Readers still under way finish on their own; the pool drains.
    EXPECT_TRUE(workerPool().waitForDone(10000));
}

TEST_F(FolderReadAheadTest, ScansComeBackInTheOrderTheFoldersWereAdded)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    const std::vector<FolderPath> order{folder({"C", "2"}), folder({"A"}), FolderPath::root(), folder({"D", "3", "y"}),
                                        folder({"gone"}), folder({"B", "1", "x"})};
    FolderReadAhead ahead(disk, CancelToken());
    for (const FolderPath& path : order)
        ahead.add(path);
    for (const FolderPath& path : order) {
        const FolderScan scan = ahead.next();
        const FolderScan direct = FolderReader::list(*disk, path);
        ASSERT_EQ(bool(scan.contents), bool(direct.contents)) << path.description().toStdString();
        if (direct.contents)
            EXPECT_EQ(*scan.contents, *direct.contents) << path.description().toStdString();
        else
            EXPECT_EQ(scan.contents.error(), direct.contents.error());
    }
}

}  // namespace folderReadAheadTest
}  // namespace pennwick
