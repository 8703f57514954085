#include "app/models/project-folder/FolderReadAhead.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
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
    QThreadPool* pool = QThreadPool::globalInstance();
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
    const auto list = [&](const FolderPath& path) {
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
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
    EXPECT_TRUE(walkedBeside);
    EXPECT_FALSE(heldTooLong);
}

// Readers that have read every folder added so far wait for the walk's next ones, as the
// walk adds a folder's subfolders only once it has settled that folder: the folders added
// then are read ahead even when the pool has no thread to start a new reader on.
TEST_F(FolderReadAheadTest, ReadersThatRanOutReadTheFoldersAddedLaterWithoutANewThread)
{
    makeTree();
    const auto disk = rooted();
    ASSERT_TRUE(disk);
    std::mutex lock;
    std::condition_variable changed;
    std::set<QString> listed;
    const auto list = [&](const FolderPath& path) {
        FolderScan scan = FolderReader::list(*disk, path);
        {
            const std::lock_guard guard(lock);
            listed.insert(path.description());
        }
        changed.notify_all();
        return scan;
    };
    const auto allListed = [&](const std::vector<FolderPath>& folders) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] {
            return std::all_of(folders.begin(), folders.end(),
                               [&](const FolderPath& f) { return listed.contains(f.description()); });
        });
    };
    const std::vector<FolderPath> first{folder({"A"}), folder({"B"}), folder({"C"}), folder({"D"})};
    const std::vector<FolderPath> later{folder({"A", "1"}), folder({"A", "2"}), folder({"B", "1"}), folder({"C", "3"})};

    QThreadPool* pool = QThreadPool::globalInstance();
    std::mutex blockLock;
    std::condition_variable released;
    bool release = false;
    {
        FolderReadAhead ahead(list, CancelToken());
        for (const FolderPath& path : first)
            ahead.add(path);
        ASSERT_TRUE(allListed(first));
        // Every other thread of the pool is taken.
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([&] {
                std::unique_lock guard(blockLock);
                released.wait(guard, [&] { return release; });
            });
        for (const FolderPath& path : later)
            ahead.add(path);
        EXPECT_TRUE(allListed(later));
        for (std::size_t i = 0; i < first.size() + later.size(); ++i)
            (void)ahead.next();
    }
    {
        const std::lock_guard guard(blockLock);
        release = true;
    }
    released.notify_all();
    EXPECT_TRUE(pool->waitForDone(60000));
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
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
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
