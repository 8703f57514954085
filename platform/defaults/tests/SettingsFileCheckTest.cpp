/*
 * Gives prepare() usable, missing, damaged, oversized and non-regular files, and checks both its
 * answer and what is left on disk. Each test builds its file in a temporary folder and calls
 * prepare() with the same table of types and the same launch time, which makes the kept names
 * predictable. Two tests also record the log: a usable file must leave it empty, and a damaged one
 * must add exactly one message.
 */
#include "platform/app-log/RecordingSink.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "platform/defaults/SettingsFileCheck.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pennwick;

namespace {

// keptName() writes the time in UTC, so a UTC value gives the ending 2026-12-17T16-50-00 in
// whatever time zone the tests run.
const QDateTime launch(QDate(2026, 12, 17), QTime(16, 50, 0), Qt::UTC);

SettingsEntryTypes entryTypes()
{
    SettingsEntryTypes types;
    types.keys.insert("lastFolderBookmark", QMetaType::QByteArray);
    types.keys.insert("paneWidths", QMetaType::QString);
    types.keys.insert("sync/folder", QMetaType::QString);
    // Matches by the start of the key, so syncedPreference.v1.pennWick.noteSort is expected to
    // hold bytes without being listed.
    types.prefixes.append({"syncedPreference.v1.", QMetaType::QByteArray});
    return types;
}

// A file as the program writes it.
QByteArray goodFile(const QString& path)
{
    {
        SettingsDefaultsStore store(path);
        // Two control bytes and 13 characters of JSON make the 15. The INI format escapes the
        // control bytes, so the file itself stays text.
        store.setData("lastFolderBookmark", QByteArray("\x01\x02{\"path\":\"/n\"}", 15));
        store.setString("paneWidths", "220,300");
        store.setString("sync/folder", "/home/me/Sync");
        store.setData("syncedPreference.v1.pennWick.noteSort", "{\"version\":1,\"revision\":3,\"writer\":\"A\"}");
        // This key is not in entryTypes(), so the check has to accept it whatever its type.
        store.setString("someday.unknown", "kept");
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray randomBytes()
{
    QByteArray bytes;
    // The fixed seed yields the same 4096 bytes on every run, so a failure can be repeated.
    quint32 x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xFF));
    }
    return bytes;
}

}  // namespace

TEST(SettingsFileCheck, AGoodFileIsReadAsBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    const QByteArray bytes = goodFile(path);
    ASSERT_FALSE(bytes.isEmpty());
    AppLog::RecordingSink log;

    EXPECT_EQ(SettingsFileCheck::prepare(path, entryTypes(), launch), std::nullopt);
    EXPECT_EQ(contents(path), bytes);
    EXPECT_EQ(SettingsDefaultsStore(path).string("paneWidths"), QString("220,300"));
    EXPECT_TRUE(log.records().empty());
    // Nothing there yet: the first launch.
    EXPECT_EQ(SettingsFileCheck::prepare(dir.filePath("missing.conf"), entryTypes(), launch), std::nullopt);
}

TEST(SettingsFileCheck, ADamagedFileIsKeptAsideOnceAndDefaultsAreUsed)
{
    QTemporaryDir dir;
    const QByteArray good = goodFile(dir.filePath("good.conf"));
    // The cut leaves a last line ending in "pennWick.n" with no equals sign. Were the name not
    // found, -1 + 30 would give 29, which the next line refuses.
    const qsizetype cut = good.indexOf("syncedPreference") + 30;  // inside a key's name
    ASSERT_GT(cut, 30);
    // The value cut short, the text, the list and the number all sit on lines with a key and an
    // equals sign, so damage() lets them through and only the parsed comparison with entryTypes()
    // finds them. A NUL, a byte that is not UTF-8 or a line without an equals sign is already
    // refused by damage().
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated in a key", good.first(cut)},
        {"truncated in a value", good.first(good.indexOf("@ByteArray(") + 16)},
        {"random bytes", randomBytes()},
        {"NULs", QByteArray(512, '\0')},
        {"a NUL inside", good.first(40) + QByteArray(1, '\0') + good.sliced(40)},
        {"not UTF-8", good + "[General]\nname=caf\xE9\n"},
        {"a line that is no entry", good + "this is not an entry\n"},
        {"text where bytes belong", QByteArray("[General]\nlastFolderBookmark=/home/me/Notes\n")},
        {"a list where text belongs", QByteArray("[General]\npaneWidths=220, 300\n")},
        {"a number where bytes belong", QByteArray("[General]\nsyncedPreference.v1.pennWick.noteSort=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a path of its own, so its kept name is free and gets no "-2" ending.
        const QString path = dir.filePath(QStringLiteral("%1.conf").arg(c.name));
        write(path, c.bytes);
        AppLog::RecordingSink log;

        const auto unusable = SettingsFileCheck::prepare(path, entryTypes(), launch);
        ASSERT_TRUE(unusable);
        EXPECT_EQ(unusable->reason, UnusableSettings::Reason::damaged);
        EXPECT_EQ(unusable->keptAs, path + ".unreadable-2026-12-17T16-50-00");
        // The bytes must survive unchanged, since the kept file is the user's one copy of the old
        // settings.
        EXPECT_EQ(contents(unusable->keptAs), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(log.messages(AppLog::Category::app).size(), 1u);
        // The next launch finds no file and starts as the first one did.
        EXPECT_EQ(SettingsFileCheck::prepare(path, entryTypes(), launch), std::nullopt);
        EXPECT_EQ(SettingsDefaultsStore(path).string("paneWidths"), std::nullopt);
    }
}

TEST(SettingsFileCheck, APipeIsMovedAsideWithoutWaitingForAWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    // Opening the pipe to read would wait for a writer for ever.
    const auto unusable = SettingsFileCheck::prepare(path, entryTypes(), launch);
    ASSERT_TRUE(unusable);
    EXPECT_EQ(unusable->reason, UnusableSettings::Reason::notAFile);
    struct stat kept {};
    // lstat examines the kept pipe without opening it, which could wait for a writer again.
    ASSERT_EQ(::lstat(QFile::encodeName(unusable->keptAs).constData(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SettingsFileCheck, AFolderOrADeviceIsNotAFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder opens read-only without error, so it is the type reported by fstat that refuses it.
    const auto unusable = SettingsFileCheck::prepare(folder, entryTypes(), launch);
    ASSERT_TRUE(unusable);
    EXPECT_EQ(unusable->reason, UnusableSettings::Reason::notAFile);
    EXPECT_TRUE(QFileInfo(unusable->keptAs).isDir());

    // A link to a device: the link is moved, the device left alone.
    const QString link = dir.filePath("device.conf");
    ASSERT_TRUE(QFile::link("/dev/zero", link));
    // The look follows the link and judges the device behind it, while the rename acts on the link
    // itself.
    const auto device = SettingsFileCheck::prepare(link, entryTypes(), launch);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->reason, UnusableSettings::Reason::notAFile);
    EXPECT_EQ(QFileInfo(device->keptAs).symLinkTarget(), QString("/dev/zero"));
}

TEST(SettingsFileCheck, AnOversizedFileIsKeptAsideUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    {
        // 200 MB without the disk space: the check must refuse it by its size alone.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n");
        ASSERT_TRUE(file.resize(200'000'000));
    }
    const auto unusable = SettingsFileCheck::prepare(path, entryTypes(), launch);
    ASSERT_TRUE(unusable);
    EXPECT_EQ(unusable->reason, UnusableSettings::Reason::tooLarge);
    EXPECT_EQ(QFileInfo(unusable->keptAs).size(), 200'000'000);

    // At the cap itself a file of entries is still read.
    QByteArray largest = "[General]\nkey=";
    // The header and "key=" take 14 bytes and the newline one, so 1048561 x's bring the file to
    // exactly 1048576 bytes. "key" has no expected type, so nothing but the size is tested.
    largest += QByteArray(SettingsFileCheck::largestFile - largest.size() - 1, 'x') + '\n';
    write(path, largest);
    EXPECT_EQ(SettingsFileCheck::prepare(path, entryTypes(), launch), std::nullopt);
    // An empty line is valid, so the one byte over the limit is the sole ground for refusal.
    write(path, largest + '\n');
    EXPECT_TRUE(SettingsFileCheck::prepare(path, entryTypes(), launch));
}

TEST(SettingsFileCheck, AKeptFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    const QString kept = SettingsFileCheck::keptName(path, launch);
    write(kept, "earlier");
    // Without an equals sign this is no entry, so the file counts as damaged.
    write(path, "garbage");

    const auto unusable = SettingsFileCheck::prepare(path, entryTypes(), launch);
    ASSERT_TRUE(unusable);
    // The first attempt uses the plain name and finds it taken; the second adds "-2".
    EXPECT_EQ(unusable->keptAs, kept + "-2");
    EXPECT_EQ(contents(kept), QByteArray("earlier"));
    EXPECT_EQ(contents(kept + "-2"), QByteArray("garbage"));
}

TEST(SettingsFileCheck, AFileThatCannotMoveIsReportedUnmoved)
{
    // A name with no room for the kept name's ending beside it stands for a folder the
    // program may not write in (the tests run as root, for whom every folder is writable).
    QTemporaryDir dir;
    // The kept name's ending adds 31 characters, and 240 + 31 = 271 exceeds the usual limit of 255
    // for a name. The rename then fails with an error other than EEXIST, so moveAside() gives up
    // instead of trying further numbers.
    const QString path = dir.filePath(QString(240, 'p'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    const auto unusable = SettingsFileCheck::prepare(path, entryTypes(), launch);
    ASSERT_TRUE(unusable);
    EXPECT_EQ(unusable->reason, UnusableSettings::Reason::notAFile);
    // The reason is reported even so; the empty keptAs is what tells the caller that the pipe is
    // still at the path and must not be read.
    EXPECT_FALSE(unusable->movedAside());
    EXPECT_TRUE(QFileInfo(path).exists());
}
