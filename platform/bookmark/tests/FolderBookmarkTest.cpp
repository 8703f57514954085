/*
 * Checks bookmarks against real folders in a temporary directory. The fixture makes a folder
 * "Notes" and a bookmark to it; each test then changes the disk, the bytes or the look-up's
 * answer, and compares what resolve reports. Expected results pair a path with the stale flag, and
 * failures are told apart by error domain and code.
 */
#include "platform/bookmark/FolderBookmark.h"

#include "testing/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using namespace pennwick;

namespace pennwick::FolderBookmark {
// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// Resolved.
void PrintTo(const Resolved& r, std::ostream* os)
{
    *os << r.path.toStdString() << (r.stale ? " (stale)" : "");
}
}  // namespace pennwick::FolderBookmark

namespace {

class FolderBookmarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Bookmarks store canonical paths, so the base must be canonical too, or the comparisons
        // would fail where the temporary directory is reached through a link.
        base = QDir(dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(base).mkdir("Notes"));
        notes = base + "/Notes";
        auto made = FolderBookmark::make(notes);
        ASSERT_TRUE(made.hasValue());
        bytes = *made;
    }

    QTemporaryDir dir;
    QString base;
    QString notes;
    QByteArray bytes;
};

TEST_F(FolderBookmarkTest, RoundTripsToTheSameFolder)
{
    EXPECT_EQ(FolderBookmark::storedName(bytes), "Notes");
    EXPECT_EQ(*FolderBookmark::resolve(bytes), (FolderBookmark::Resolved{notes, false}));

    // Made through a link, it names the folder itself.
    ASSERT_EQ(::symlink(notes.toUtf8().constData(), (base + "/link").toUtf8().constData()), 0);
    const auto viaLink = FolderBookmark::make(base + "/link");
    ASSERT_TRUE(viaLink.hasValue());
    EXPECT_EQ(*FolderBookmark::resolve(*viaLink), (FolderBookmark::Resolved{notes, false}));
}

// The name comes from the bytes alone, so it outlives the folder.
TEST_F(FolderBookmarkTest, ADeletedFolderIsMissingAndKeepsItsName)
{
    ASSERT_TRUE(QDir(notes).removeRecursively());
    const auto resolved = FolderBookmark::resolve(bytes);
    ASSERT_FALSE(resolved.hasValue());
    EXPECT_EQ(resolved.error().domain, FileError::domain());
    EXPECT_EQ(resolved.error().code, FileError::fileReadNoSuchFile);
    EXPECT_EQ(FolderBookmark::storedName(bytes), "Notes");

    // A plain file where the folder was is no folder either.
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FolderBookmark::resolve(bytes).error().code, FileError::fileReadNoSuchFile);
}

TEST_F(FolderBookmarkTest, AnotherFolderAtThePathIsStale)
{
    // Each change leaves a different folder answering at the stored path. The expected result is
    // that same path marked stale, not an error.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"made again", [&] { ASSERT_TRUE(QDir(notes).removeRecursively() && QDir(base).mkdir("Notes")); }},
        {"swapped with another", [&] {
             ASSERT_TRUE(QDir(base).mkdir("Other"));
             ASSERT_TRUE(QDir(base).rename("Notes", "Away") && QDir(base).rename("Other", "Notes"));
         }},
        {"a link to another", [&] {
             // The stored path now leads through a link to Elsewhere, so both the identity and the
             // canonical path differ from the bookmark's.
             ASSERT_TRUE(QDir(base).mkdir("Elsewhere"));
             ASSERT_TRUE(QDir(base).rename("Notes", "Gone"));
             ASSERT_EQ(::symlink((base + "/Elsewhere").toUtf8().constData(), notes.toUtf8().constData()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        // The changes reach base and notes through the fixture, so pointing these at a fresh
        // directory gives every case its own disk state.
        base = QDir(fresh.path()).canonicalPath();
        notes = base + "/Notes";
        ASSERT_TRUE(QDir(base).mkdir("Notes"));
        const QByteArray made = *FolderBookmark::make(notes);
        c.change();
        EXPECT_EQ(*FolderBookmark::resolve(made), (FolderBookmark::Resolved{notes, true}));
        // The renewed bytes name what is there now.
        EXPECT_EQ(*FolderBookmark::resolve(*FolderBookmark::make(notes)),
                  (FolderBookmark::Resolved{QDir(notes).canonicalPath(), false}));
    }
}

// Following a rename needs a file system that reports birth times, because the sibling search
// gives up without one.
TEST_F(FolderBookmarkTest, AFolderRenamedInItsParentIsFoundAgainAsStale)
{
    ASSERT_TRUE(QDir(base).rename("Notes", "Renamed"));
    EXPECT_EQ(*FolderBookmark::resolve(bytes), (FolderBookmark::Resolved{base + "/Renamed", true}));
    ASSERT_TRUE(QDir(base).mkdir("Elsewhere"));
    // Elsewhere/Notes has the old name but is no longer a direct child of the base, and only
    // direct children are compared.
    ASSERT_TRUE(QDir(base).rename("Renamed", "Elsewhere/Notes"));
    EXPECT_EQ(FolderBookmark::resolve(bytes).error().code, FileError::fileReadNoSuchFile);
}

TEST_F(FolderBookmarkTest, FailsAsMissingOrAccessLost)
{
    // The folder still exists; the injected EACCES answers before the system is asked.
    const auto refused = FolderBookmark::resolve(bytes, [](const QString&) { return EACCES; });
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().code, FileError::fileReadNoPermission);

    // In order: no bytes, bytes that are not JSON, an object with most fields absent, and a valid
    // record whose version alone is changed. The replacement works on a copy and relies on compact
    // JSON having no space after the colon.
    for (const QByteArray& garbage : {QByteArray(), QByteArray("\x01\x02"), QByteArray("{\"path\":\"/x\"}"),
                                     QByteArray(bytes).replace("\"version\":1", "\"version\":2")}) {
        const auto resolved = FolderBookmark::resolve(garbage);
        ASSERT_FALSE(resolved.hasValue());
        EXPECT_NE(resolved.error().domain, FileError::domain());  // not a file error: missing
        EXPECT_FALSE(FolderBookmark::storedName(garbage).has_value());
    }
    EXPECT_EQ(FolderBookmark::make(base + "/none").error().code, FileError::fileReadNoSuchFile);
}

}  // namespace
