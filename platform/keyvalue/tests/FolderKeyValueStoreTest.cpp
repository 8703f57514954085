#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/CloudServices.h"
#include "platform/keyvalue/FolderKeyValueStore.h"
#include "platform/keyvalue/NoCloud.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace pennwick;
using pennwick::testing::waitUntil;

namespace {

struct Announcements {
    explicit Announcements(KeyValueStore& store)
    {
        QObject::connect(&store, &KeyValueStore::changedExternally, &store,
                         [this](const QVariantMap& info) { received.append(info); });
    }
    QStringList keys() const
    {
        QStringList all;
        for (const auto& info : received)
            all += info.value(KeyValueStore::changedKeysKey).toStringList();
        return all;
    }
    QList<QVariantMap> received;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST(FolderKeyValueStore, TwoStoresOnOneFolderSeeEachOthersWrites)
{
    pennwick::testing::coreApplication();
    QTemporaryDir dir;
    FolderKeyValueStore mine(dir.path());
    FolderKeyValueStore theirs(dir.path());
    Announcements toMine(mine);
    Announcements toTheirs(theirs);

    mine.setData("syncedPreference.v1.pennWick.noteSort", "{\"revision\":1}");
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":1}"));
    ASSERT_TRUE(waitUntil([&] { return toTheirs.keys().contains("syncedPreference.v1.pennWick.noteSort"); }));
    EXPECT_EQ(toTheirs.received.last().value(KeyValueStore::reasonKey), QVariant(0));
    EXPECT_EQ(theirs.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":1}"));

    theirs.setData("syncedPreference.v1.pennWick.noteSort", "{\"revision\":2}");
    ASSERT_TRUE(waitUntil([&] { return !toMine.received.isEmpty(); }));
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"revision\":2}"));

    // A file changed in place, as some sync tools do, is seen too.
    toMine.received.clear();
    writeFile(mine.filePath("syncedPreference.v1.pennWick.noteSort"), "{\"revision\":3}");
    ASSERT_TRUE(waitUntil([&] { return mine.data("syncedPreference.v1.pennWick.noteSort") == "{\"revision\":3}" &&
                                       !toMine.received.isEmpty(); }));
    auto keys = toMine.keys();
    keys.removeDuplicates();  // a write in place may be seen in two steps
    EXPECT_EQ(keys, QStringList{"syncedPreference.v1.pennWick.noteSort"});

    toTheirs.received.clear();
    mine.remove("syncedPreference.v1.pennWick.noteSort");
    EXPECT_EQ(mine.data("syncedPreference.v1.pennWick.noteSort"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !toTheirs.received.isEmpty(); }));
    EXPECT_EQ(toTheirs.keys(), QStringList{"syncedPreference.v1.pennWick.noteSort"});
}

TEST(FolderKeyValueStore, OwnWritesAreNotAnnounced)
{
    pennwick::testing::coreApplication();
    QTemporaryDir dir;
    FolderKeyValueStore store(dir.path());
    Announcements announcements(store);
    store.setData("a", "1");
    store.setData("b", "2");
    store.remove("a");
    EXPECT_FALSE(waitUntil([&] { return !announcements.received.isEmpty(); }, 300));
    store.synchronize();
    EXPECT_TRUE(announcements.received.isEmpty());
}

TEST(FolderKeyValueStore, KeysStayInsideTheFolderAndReadsAreCapped)
{
    pennwick::testing::coreApplication();
    QTemporaryDir dir;
    FolderKeyValueStore store(dir.path());
    for (const QString key : {"../escape", "a/b", "..", "/etc/passwd", "", "über\nkey", "account"}) {
        const QFileInfo file(store.filePath(key));
        EXPECT_EQ(file.absolutePath(), QDir(dir.path()).absolutePath()) << key.toStdString();
        EXPECT_EQ(FolderKeyValueStore::keyOfFileName(file.fileName()), key);
        store.setData(key, key.toUtf8() + "!");
        EXPECT_EQ(store.data(key), key.toUtf8() + "!") << key.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("account")));

    writeFile(store.filePath("big"), QByteArray(70000, 'x'));
    EXPECT_EQ(store.data("big")->size(), FolderKeyValueStore::readLimit);
}

TEST(FolderAccountIdentity, TokenIsMadeOnceAndFollowsTheFolder)
{
    pennwick::testing::coreApplication();
    QTemporaryDir dir;
    const QString folder = dir.filePath("Sync");
    FolderAccountIdentity identity(folder);
    int changes = 0;
    QObject::connect(&identity, &AccountIdentitySource::identityChanged, [&] { ++changes; });

    EXPECT_EQ(identity.token(), std::nullopt);  // no folder, no account
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(waitUntil([&] { return changes > 0 || identity.token(); }));
    const auto token = identity.token();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 36);
    EXPECT_EQ(FolderAccountIdentity(folder).token(), token);  // another instance shares it

    changes = 0;
    writeFile(folder + "/account", "ANOTHER-ACCOUNT\n");
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_EQ(identity.token(), QByteArray("ANOTHER-ACCOUNT"));

    changes = 0;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return changes > 0; }));
    EXPECT_EQ(identity.token(), std::nullopt);
}

TEST(CloudServices, SyncFolderComesFromTheSettings)
{
    pennwick::testing::coreApplication();
    QTemporaryDir dir;
    MemoryDefaultsStore settings;
    EXPECT_EQ(CloudServices::syncFolder(settings), std::nullopt);
    auto none = CloudServices::fromSettings(settings);
    EXPECT_EQ(none.identity->token(), std::nullopt);
    none.store->setData("k", "v");
    EXPECT_EQ(none.store->data("k"), std::nullopt);

    settings.setString(CloudServices::folderKey, "relative/folder");
    EXPECT_EQ(CloudServices::syncFolder(settings), std::nullopt);
    settings.setString(CloudServices::folderKey, "~/Sync/Pennwick/");
    EXPECT_EQ(CloudServices::syncFolder(settings), QDir::homePath() + "/Sync/Pennwick");

    settings.setString(CloudServices::folderKey, dir.path());
    auto folder = CloudServices::fromSettings(settings);
    EXPECT_TRUE(folder.identity->token());
    folder.store->setData("k", "v");
    EXPECT_EQ(FolderKeyValueStore(dir.path()).data("k"), QByteArray("v"));
}
