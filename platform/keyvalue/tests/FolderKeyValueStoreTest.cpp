/*
 * Exercises the folder-backed store, the account identity and the settings that choose them, on
 * real temporary folders. Changes from outside are played by a second store, by plain file writes,
 * and by links, pipes and a held worker thread. Their effects are awaited with waitUntil, since a
 * notice comes later than the change behind it. Each test calls application() before it makes a
 * store or an identity. Plain writes bypass the shared queue, which lets the last test change the
 * folder while the queue is held.
 */
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/CloudServices.h"
#include "platform/keyvalue/FolderAccountIdentity.h"
#include "platform/keyvalue/FolderKeyValueStore.h"
#include "platform/keyvalue/SyncFolderQueue.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace pennwick;
using pennwick::testing::waitUntil;

namespace {

// Gathers what a store announces as changed from outside, in order of arrival. The connection
// captures `this`, so the object has to stay where it was made: a copy would receive nothing.
struct Announcements {
    explicit Announcements(KeyValueStore& store)
    {
        QObject::connect(&store, &KeyValueStore::changedExternally, &store,
                         [this](const QVariantMap& info) { received.append(info); });
    }
    // Joins the changed keys of all announcements so far; a key announced twice appears twice.
    QStringList keys() const
    {
        QStringList all;
        for (const auto& info : received)
            all += info.value(KeyValueStore::changedKeysKey).toStringList();
        return all;
    }
    QList<QVariantMap> received;
};

// Changes the file in place, without a store or a rename, as another program might. A failed
// assertion returns from this helper only, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

// Two stores in one process stand for two programs on the same folder: each must read back its own
// writes at once and hear of the other's.
TEST(FolderKeyValueStore, TwoStoresOnOneFolderSeeEachOthersWrites)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    FolderKeyValueStore mine(dir.path());
    FolderKeyValueStore theirs(dir.path());
    Announcements toMine(mine);
    Announcements toTheirs(theirs);

    mine.setData("syncedPreference.v1.pennWick.noteSort", "{\"revision\":1}");
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":1}"));
    // The notice has to come first: only then is the other store expected to give the new value
    // below.
    ASSERT_TRUE(waitUntil([&] { return toTheirs.keys().contains("syncedPreference.v1.pennWick.noteSort"); }));
    EXPECT_EQ(toTheirs.received.last().value(KeyValueStore::reasonKey), QVariant(0));
    EXPECT_EQ(theirs.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":1}"));

    theirs.setData("syncedPreference.v1.pennWick.noteSort", "{\"revision\":2}");
    // `toMine` was not cleared, so this also counts on the first write by `mine` having gone
    // unannounced; an echo of it would end the wait too early.
    ASSERT_TRUE(waitUntil([&] { return !toMine.received.isEmpty(); }));
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":2}"));

    // A file changed in place, as some sync tools do, is seen too.
    toMine.received.clear();
    writeFile(mine.filePath("syncedPreference.v1.pennWick.noteSort"), "{\"revision\":3}");
    // Both are awaited, since reading the new value does not prove that its notice has arrived.
    ASSERT_TRUE(waitUntil([&] { return mine.data("syncedPreference.v1.pennWick.noteSort") == "{\"revision\":3}" &&
                                       !toMine.received.isEmpty(); }));
    auto keys = toMine.keys();
    keys.removeDuplicates();  // a write in place may be seen in two steps
    EXPECT_EQ(keys, QStringList{"syncedPreference.v1.pennWick.noteSort"});

    // Notices gathered from the earlier writes would otherwise end the wait below at once.
    toTheirs.received.clear();
    mine.remove("syncedPreference.v1.pennWick.noteSort");
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !toTheirs.received.isEmpty(); }));
    EXPECT_EQ(toTheirs.keys(), QStringList{"syncedPreference.v1.pennWick.noteSort"});
}

// A store that took its own writes for foreign ones would have its user react to changes the user
// just made.
TEST(FolderKeyValueStore, OwnWritesAreNotAnnounced)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    FolderKeyValueStore store(dir.path());
    Announcements announcements(store);
    store.setData("a", "1");
    store.setData("b", "2");
    store.remove("a");
    // This wait is meant to run out: it gives a delayed echo time to show up, which an immediate
    // check would miss.
    EXPECT_FALSE(waitUntil([&] { return !announcements.received.isEmpty(); }, 300));
    store.synchronize();
    EXPECT_TRUE(announcements.received.isEmpty());
}

// Keys are free text, so the mapping to file names has to hold for separators, parent steps, an
// empty key and a line break, and it has to be reversible.
TEST(FolderKeyValueStore, KeysStayInsideTheFolderAndReadsAreCapped)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    FolderKeyValueStore store(dir.path());
    for (const QString key : {"../escape", "a/b", "..", "/etc/passwd", "", "über\nkey", "account"}) {
        const QFileInfo file(store.filePath(key));
        // The file's parent must be the sync folder itself, so no part of a key may act as a path
        // separator or a step upwards.
        EXPECT_EQ(file.absolutePath(), QDir(dir.path()).absolutePath()) << key.toStdString();
        // Turning the name back into the key shows that nothing is lost, and so that no two of
        // these keys share a file.
        EXPECT_EQ(FolderKeyValueStore::keyOfFileName(file.fileName()), key);
        // The added "!" gives the empty key a value that is not empty, so it can be told from a
        // blank result.
        store.setData(key, key.toUtf8() + "!");
        EXPECT_EQ(store.data(key), key.toUtf8() + "!") << key.toStdString();
    }
    // Seven keys make seven files. Hidden ones are counted as well, in case a name starts with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
    // The identity keeps its token in a file called "account", so a record with that key must get
    // another file name.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("account")));

    // Written past the store, so that the limit is tested on reading: of the 70000 bytes only the
    // first `readLimit` come back.
    writeFile(store.filePath("big"), QByteArray(70000, 'x'));
    EXPECT_EQ(store.data("big")->size(), FolderKeyValueStore::readLimit);
}

// Follows one identity through the life of its folder: missing, created, given another account,
// and removed.
TEST(FolderAccountIdentity, TokenIsMadeOnceAndFollowsTheFolder)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    const QString folder = dir.filePath("Sync");
    FolderAccountIdentity identity(folder);
    int changes = 0;
    QObject::connect(&identity, &AccountIdentitySource::identityChanged, [&] { ++changes; });

    EXPECT_EQ(identity.token(), std::nullopt);  // no folder, no account
    ASSERT_TRUE(QDir().mkdir(folder));
    // Either sign ends the wait, because the token may be there before a notice of the change has
    // been counted.
    ASSERT_TRUE(waitUntil([&] { return changes > 0 || identity.token(); }));
    const auto token = identity.token();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 36);
    // A fresh instance has nothing in memory, so an equal token must have come from the folder.
    EXPECT_EQ(FolderAccountIdentity(folder).token(), token);  // another instance shares it

    changes = 0;
    writeFile(folder + "/account", "ANOTHER-ACCOUNT\n");
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    // The line break at the end of the file is not part of the token: 16 bytes written, 15 read.
    EXPECT_EQ(identity.token(), QByteArray("ANOTHER-ACCOUNT"));

    changes = 0;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    // The last known token must not outlive a folder that is really gone, unlike one that merely
    // stops answering.
    EXPECT_EQ(identity.token(), std::nullopt);
}

// Walks the folder setting through unset, relative, home-based and absolute values.
TEST(CloudServices, SyncFolderComesFromTheSettings)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    MemoryDefaultsStore settings;
    EXPECT_EQ(CloudServices::syncFolder(settings), std::nullopt);
    // Without a folder the caller still gets an identity and a store it can use: the token is
    // absent and writes are dropped, so no null checks are needed.
    auto none = CloudServices::fromSettings(settings);
    EXPECT_EQ(none.identity->token(), std::nullopt);
    none.store->setData("k", "v");
    EXPECT_EQ(none.store->data("k"), std::nullopt);

    settings.setString(CloudServices::folderKey, "relative/folder");
    EXPECT_EQ(CloudServices::syncFolder(settings), std::nullopt);
    settings.setString(CloudServices::folderKey, "~/Sync/Pennwick/");
    // The "~/" becomes the home folder and the slash at the end is dropped.
    EXPECT_EQ(CloudServices::syncFolder(settings), QDir::homePath() + "/Sync/Pennwick");

    settings.setString(CloudServices::folderKey, dir.path());
    auto folder = CloudServices::fromSettings(settings);
    EXPECT_TRUE(folder.identity->token());
    folder.store->setData("k", "v");
    // Reading through a separate store on the same path shows that the value went to that folder
    // and not just to memory.
    EXPECT_EQ(FolderKeyValueStore(dir.path()).data("k"), QByteArray("v"));
}

namespace {

// Names that lead out of the sync folder: a record and the account file as links to
// files elsewhere, one of them not there yet.
TEST(SyncFolderSafety, LinksInTheSyncFolderAreNeitherFollowedNorWrittenThrough)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    const QString sync = dir.filePath("Sync");
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkdir(sync));
    ASSERT_TRUE(QDir().mkdir(outside));
    writeFile(outside + "/settings", "theirs");
    writeFile(outside + "/token", "OUTSIDE-TOKEN");
    FolderKeyValueStore store(sync);
    ASSERT_TRUE(QFile::link(outside + "/settings", store.filePath("kept")));
    // The target does not exist, so a write that followed this link would create it outside the
    // folder.
    ASSERT_TRUE(QFile::link(outside + "/made-there", store.filePath("made")));
    ASSERT_TRUE(QFile::link(outside + "/token", sync + "/account"));

    store.synchronize();
    // The target is readable and holds "theirs"; the link alone must make the record count as
    // absent.
    EXPECT_EQ(store.data("kept"), std::nullopt);
    // Writing and removing are both tried on "kept", since either could reach the outside file or
    // replace the link.
    store.setData("kept", "mine");
    store.setData("made", "mine");
    store.remove("kept");
    EXPECT_EQ(store.data("kept"), std::nullopt);
    EXPECT_EQ(store.data("made"), std::nullopt);
    EXPECT_EQ(FolderAccountIdentity(sync).token(), std::nullopt);

    QFile settings(outside + "/settings");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), "theirs");
    EXPECT_FALSE(QFileInfo::exists(outside + "/made-there"));
    // The link itself stays as well: neither the write nor the removal may replace or delete it.
    EXPECT_TRUE(QFileInfo(store.filePath("kept")).isSymLink());
    // Still just "settings" and "token", so nothing was created under some other name either.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files).size(), 2);

    // The folder itself may be reached through a link, as a synced folder often is.
    ASSERT_TRUE(QFile::link(sync, dir.filePath("Linked")));
    // The refusal is about names inside the folder, not about the path that leads to it.
    FolderKeyValueStore linked(dir.filePath("Linked"));
    linked.setData("k", "v");
    EXPECT_EQ(store.data("k"), QByteArray("v"));
}

// A pipe, a folder or a huge file where a record or the account belongs: starting, reading
// and watching never wait on them, and each is logged once by its name.
TEST(SyncFolderSafety, PipesFoldersAndHugeFilesAreLoggedOnceAndPassedOver)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    const QString sync = dir.path();
    // Opening a pipe for reading normally blocks until some writer opens it, which is how a
    // careless read would hang here.
    const QStringList pipes{sync + "/account", sync + "/xpipe.record"};
    for (const QString& pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_TRUE(QDir(sync).mkdir("folder.record"));
    // Goes 100 bytes over the limit, so the read has to be cut short.
    writeFile(sync + "/huge.record", QByteArray(FolderKeyValueStore::readLimit + 100, 'x'));
    writeFile(sync + "/fine.record", "fine");
    // Installed before the identity and the store are made, so that messages from their start are
    // caught as well.
    AppLog::RecordingSink log;

    // Should anything wait on a pipe, a writer comes after a while and lets it go.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool waited = false;
    // Normally sleeps until `done` and ends. After 5 s it notes that something waited, then opens
    // and closes each pipe for writing every 10 ms: a blocked reader gets its writer and then the
    // end of the file, so the test fails instead of hanging.
    std::thread rescue([&] {
        std::unique_lock guard(lock);
        if (finished.wait_for(guard, std::chrono::seconds(5), [&] { return done; }))
            return;
        waited = true;
        while (!done) {
            // Released during the opens, so that the main thread can set `done` meanwhile.
            guard.unlock();
            for (const QString& pipe : pipes) {
                // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of
                // blocking this thread too.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            guard.lock();
            finished.wait_for(guard, std::chrono::milliseconds(10), [&] { return done; });
        }
    });
    std::optional<QByteArray> token;
    std::optional<QByteArray> piped;
    std::optional<QByteArray> huge;
    std::optional<QByteArray> fine;
    {
        // The inner scope ends both objects before `done` is set, so a wait while they are
        // destroyed is noticed as well.
        FolderAccountIdentity identity(sync);
        FolderKeyValueStore store(sync);
        token = identity.token();
        piped = store.data("xpipe");
        huge = store.data("huge");
        fine = store.data("fine");
        // Two further looks meet the same bad names again; the count at the end must still be one
        // for each.
        store.synchronize();
        store.synchronize();
    }
    {
        const std::lock_guard guard(lock);
        done = true;
    }
    finished.notify_all();
    // Joined before `waited` is read and before the locals it refers to go away.
    rescue.join();

    EXPECT_FALSE(waited) << "the program waited on a pipe in the sync folder";
    EXPECT_EQ(token, std::nullopt);
    EXPECT_EQ(piped, std::nullopt);
    EXPECT_EQ(fine, QByteArray("fine"));
    // Read only so far, so that the settings refuse it whole rather than take it as absent.
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->size(), FolderKeyValueStore::readLimit);
    for (const QString name : {"account", "xpipe.record", "folder.record", "huge.record"}) {
        int said = 0;
        // The colons on both sides make the whole name match, not a longer name that contains it.
        for (const QString& message : log.messages(AppLog::Category::app))
            said += message.contains(QStringLiteral(": ") + name + QStringLiteral(": ")) ? 1 : 0;
        // Zero would mean the name was skipped in silence, two or more that a later look repeated
        // the message.
        EXPECT_EQ(said, 1) << name.toStdString();
    }
}

}  // namespace

namespace {

// The sync folder stops answering (a network mount gone quiet): every call comes back
// with what was known or just asked for, and what the folder says once it answers again
// arrives later.
TEST(SyncFolderSafety, AFolderThatStopsAnsweringHoldsNoCaller)
{
    pennwick::testing::application();
    QTemporaryDir dir;
    FolderKeyValueStore store(dir.path());
    FolderAccountIdentity identity(dir.path());
    store.setData("k", "before");
    store.setData("removed", "before");
    // A folder under the record's own file name makes the later write to "refused" fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(store.filePath("refused")).fileName()));
    const auto token = identity.token();
    ASSERT_TRUE(token);
    Announcements announcements(store);
    int identityChanges = 0;
    QObject::connect(&identity, &AccountIdentitySource::identityChanged, [&] { ++identityChanges; });
    // On a busy machine the folder may answer the calls above after the store stopped
    // waiting: those answers reach the store before the folder is held.
    ASSERT_TRUE(waitUntil([] { return SyncFolderQueue::shared().run<bool>([] { return true; }, nullptr, {}).has_value(); }));
    // The queue runs in order, so once the empty piece above has answered, every earlier piece is
    // done. Late results were posted to this thread and are delivered here.
    QCoreApplication::processEvents();

    // The folder's thread is held until the calls below are done, or for 20 s at most.
    std::mutex lock;
    std::condition_variable released;
    bool answering = false;
    bool heldToTheEnd = false;
    // Occupies the one worker thread, so whatever is queued next has to wait. The piece refers to
    // locals of this test, so nothing between here and the release may return early; the checks
    // therefore come afterwards.
    SyncFolderQueue::shared().post([&] {
        std::unique_lock guard(lock);
        heldToTheEnd = !released.wait_for(guard, std::chrono::seconds(20), [&] { return answering; });
    });
    store.setData("k", "after");
    const auto whileQuiet = store.data("k");
    store.remove("removed");
    const auto removedWhileQuiet = store.data("removed");
    store.setData("refused", "never written");  // a folder holds its name
    const auto refusedWhileQuiet = store.data("refused");
    // Goes to disk directly, past the held queue, to be found once the folder answers.
    writeFile(store.filePath("theirs"), "1");
    store.synchronize();
    const auto tokenWhileQuiet = identity.token();
    // Written after the token was asked for, so that the answer above can only be the old one.
    writeFile(dir.filePath("account"), "NEW-ACCOUNT");
    {
        const std::lock_guard guard(lock);
        answering = true;
    }
    released.notify_all();

    // What was just written reads back, though the folder has not yet said it was done.
    EXPECT_EQ(whileQuiet, QByteArray("after"));
    // The removal counts at once, although the file is still on disk while the queue is held.
    EXPECT_EQ(removedWhileQuiet, std::nullopt);
    // The store cannot know yet that this write will fail, so it gives back what was asked for.
    EXPECT_EQ(refusedWhileQuiet, QByteArray("never written"));
    EXPECT_EQ(tokenWhileQuiet, token);
    ASSERT_TRUE(waitUntil([&] { return announcements.keys().contains("theirs") && identityChanges > 0; }));
    // Eight calls that each give up after the queue's 250 ms take about 2 s, far below the 20 s;
    // only a call that really blocked would use them up.
    EXPECT_FALSE(heldToTheEnd) << "a call waited for the folder to answer";
    EXPECT_EQ(store.data("k"), QByteArray("after"));
    EXPECT_EQ(store.data("theirs"), QByteArray("1"));
    EXPECT_EQ(store.data("removed"), std::nullopt);
    // A write the folder refused is forgotten once it says so.
    ASSERT_TRUE(waitUntil([&] { return SyncFolderQueue::shared().run<bool>([] { return true; }, nullptr, {}).has_value(); }));
    // Delivers the refusal to the store if it came too late for the call that was waiting for it.
    QCoreApplication::processEvents();
    EXPECT_EQ(store.data("refused"), std::nullopt);
    EXPECT_EQ(identity.token(), QByteArray("NEW-ACCOUNT"));
}

}  // namespace
