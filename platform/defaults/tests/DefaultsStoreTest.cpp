/*
 * Puts the in-memory store and the INI-backed one through the same typed reads and writes, so that
 * both keep one contract. The other tests concern the file alone: what a reopened store finds, how
 * hand-written entries read, and when a write reaches the disk. Whether a save took place is
 * judged by the file's inode.
 */
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pennwick;

namespace {

void expectTypedReads(DefaultsStore& store)
{
    // The explicit length of 4 keeps the leading NUL; a plain C string would end there.
    store.setData("bytes", QByteArray("\x00\xFF{}", 4));
    store.setString("text", "a, b = c");
    store.setData("empty", QByteArray());
    EXPECT_EQ(store.data("bytes"), QByteArray("\x00\xFF{}", 4));
    EXPECT_EQ(store.string("bytes"), std::nullopt);
    EXPECT_EQ(store.string("text"), QString("a, b = c"));
    EXPECT_EQ(store.data("text"), std::nullopt);
    // An empty value still counts as present, unlike the missing key on the next line.
    EXPECT_EQ(store.data("empty"), QByteArray());
    EXPECT_EQ(store.data("missing"), std::nullopt);
    store.remove("bytes");
    EXPECT_EQ(store.data("bytes"), std::nullopt);
}

}  // namespace

TEST(DefaultsStore, MemoryReadsByType)
{
    MemoryDefaultsStore store;
    expectTypedReads(store);
    // An int is neither bytes nor text, and neither read converts it.
    store.setValue("number", 42);
    EXPECT_EQ(store.data("number"), std::nullopt);
    EXPECT_EQ(store.string("number"), std::nullopt);
}

TEST(DefaultsStore, SettingsFileReadsByTypeAndSurvivesARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick/Pennwick.conf");
    {
        SettingsDefaultsStore store(path);
        expectTypedReads(store);
        store.setData("syncedPreference.v1.pennWick.noteSort", "{\"version\":1}");
    }
    SettingsDefaultsStore again(path);
    EXPECT_EQ(again.data("syncedPreference.v1.pennWick.noteSort"), QByteArray("{\"version\":1}"));
    EXPECT_EQ(again.string("text"), QString("a, b = c"));
    // The shared checks removed this key at their end, so the removal has to hold in a reopened
    // store too.
    EXPECT_EQ(again.data("bytes"), std::nullopt);
}

TEST(DefaultsStore, HandWrittenEntriesAreNotBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QSettings reads the entry under [sync] as sync/folder and those under [General] without a
    // prefix; the unquoted comma splits "a, b" into a list.
    file.write("[sync]\nfolder=/home/me/Sync/Pennwick\n\n[General]\nnumber=42\nlist=a, b\n");
    file.close();

    SettingsDefaultsStore store(path);
    EXPECT_EQ(store.string("sync/folder"), QString("/home/me/Sync/Pennwick"));
    for (const char* key : {"number", "list", "sync/folder"})
        EXPECT_EQ(store.data(key), std::nullopt) << key;
    EXPECT_EQ(store.string("list"), std::nullopt);  // a list is not one text
}

namespace {

// The file's identity: saving replaces the file, so a save gives it a new inode.
ino_t inodeOf(const QString& path)
{
    struct stat s {};
    // Zero stands for a file that cannot be looked at, which is why the test rules it out before
    // comparing.
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : 0;
}

// What every launch stores: the writer's identity and the folder's bookmark.
void storeLaunchValues(DefaultsStore& store)
{
    store.setString("writer", "A1");
    store.setData("bookmark", "{\"path\":\"/n\"}");
}

}  // namespace

TEST(DefaultsStore, SettingsFileIsNotSavedForAValueItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    SettingsDefaultsStore store(path);
    storeLaunchValues(store);
    const ino_t saved = inodeOf(path);
    ASSERT_NE(saved, 0u);

    storeLaunchValues(store);
    // Removing an absent key changes nothing, so it must not cause a save either.
    store.remove("missing");
    EXPECT_EQ(inodeOf(path), saved);

    // The same characters as bytes rather than text are another value.
    store.setData("writer", "A1");
    // The replacement is written while the old file still exists, so after this single save the
    // two numbers must differ.
    EXPECT_NE(inodeOf(path), saved);
    EXPECT_EQ(SettingsDefaultsStore(path).data("writer"), QByteArray("A1"));
}

TEST(DefaultsStore, SettingsFileTakesBackAValueAnotherInstanceChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    SettingsDefaultsStore first(path);
    storeLaunchValues(first);
    SettingsDefaultsStore second(path);
    // One entry is changed and the other removed, so the first store has both a differing and a
    // missing value to put back.
    second.setString("writer", "B2");
    second.remove("bookmark");

    // The first instance still remembers its own values, which the file no longer holds.
    storeLaunchValues(first);
    SettingsDefaultsStore reread(path);
    EXPECT_EQ(reread.string("writer"), QString("A1"));
    EXPECT_EQ(reread.data("bookmark"), QByteArray("{\"path\":\"/n\"}"));
}
