/*
 * Checks the rules that turn raw read results into library events and note previews. File error
 * codes become failures, and failures become events that depend on whether the root or a lower
 * folder was hit. Events are then held back or sent in batches by the time since the last send.
 * For notes, the download status and the first bytes of the file together decide between text,
 * cloud-only and unreadable, with strict decoding of the bytes. The tests use fixed instants and
 * byte strings, so none of them waits or touches a disk.
 */
#include "core/project-model/FolderReading.h"
#include "core/project-model/NoteExcerpt.h"
#include "core/file-error/FileError.h"
#include "testing/QtPrinters.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::fixtures;

TEST(FolderReading, FailureOfAFileErrorCode)
{
    struct Case {
        std::int64_t code;
        LibraryFailure failure;
        bool missing;
    };
    // A denied write is not lost access: only the read permission code maps to accessLost. Codes
    // with no rule of their own, such as -1, fall back to unreadable and do not count as missing.
    const Case cases[] = {
        {FileError::fileNoSuchFile, LibraryFailure::missing, true},
        {FileError::fileReadNoSuchFile, LibraryFailure::missing, true},
        {FileError::fileReadNoPermission, LibraryFailure::accessLost, false},
        {FileError::fileReadUnknown, LibraryFailure::unreadable, false},
        {FileError::fileWriteNoPermission, LibraryFailure::unreadable, false},
        {-1, LibraryFailure::unreadable, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderReading::failure(c.code), c.failure) << c.code;
        EXPECT_EQ(FolderReading::isMissing(c.code), c.missing) << c.code;
    }
}

TEST(FolderReading, FailureEventOfTheRootAndOfOtherFolders)
{
    const FolderPath root = FolderPath::root();
    // A failure at the root concerns the whole library, so the event carries the reason itself.
    EXPECT_EQ(FolderReading::failureEvent(root, LibraryFailure::missing), LibraryEvent::failed(LibraryFailure::missing));
    EXPECT_EQ(FolderReading::failureEvent(root, LibraryFailure::accessLost),
              LibraryEvent::failed(LibraryFailure::accessLost));
    // Below the root only a missing folder is reported gone. Lost access and other read errors
    // both give folderUnreadable, which keeps the folder known.
    EXPECT_EQ(FolderReading::failureEvent(folder("a"), LibraryFailure::missing), LibraryEvent::folderGone(folder("a")));
    EXPECT_EQ(FolderReading::failureEvent(folder("a"), LibraryFailure::accessLost),
              LibraryEvent::folderUnreadable(folder("a")));
    EXPECT_EQ(FolderReading::failureEvent(folder("a"), LibraryFailure::unreadable),
              LibraryEvent::folderUnreadable(folder("a")));
}

TEST(ReadingPace, RootAtOnceOthersAfterTheInterval)
{
    EXPECT_TRUE(ReadingPace::isDue(FolderPath::root(), Duration{}));
    // The limit is inclusive: 199'999'999 is still too early, and exactly 200 ms is due.
    EXPECT_FALSE(ReadingPace::isDue(folder("a"), Duration{199'900'000}));
    EXPECT_FALSE(ReadingPace::isDue(folder("a"), Duration{199'999'999}));
    EXPECT_TRUE(ReadingPace::isDue(folder("a"), Duration::fromMilliseconds(200)));
    EXPECT_TRUE(ReadingPace::isDue(folder("a"), Duration::fromSeconds(3)));
}

TEST(ReadingPace, PendingEventsLeaveInPacedBatches)
{
    // Time is passed in with each add, so the 200 ms steps are exact.
    const Instant start = Instant::fromSeconds(100);
    const auto at = [&](std::int64_t ms) { return start + Duration::fromMilliseconds(ms); };
    ReadingPace::Pending pending(start);

    // The root's listing goes at once.
    EXPECT_EQ(pending.add(listing("", {"a", "b"}), at(0)), LibraryEvent::batch({listing("", {"a", "b"})}));
    // Folders below wait for the interval since the last send.
    EXPECT_EQ(pending.add(listing("a", {}), at(50)), std::nullopt);
    // An unreadable folder is paced like a listing: 199 ms after the send at 0 it still waits. The
    // event at 200 then releases all three in the order they arrived.
    EXPECT_EQ(pending.add(LibraryEvent::folderUnreadable(folder("b")), at(199)), std::nullopt);
    EXPECT_EQ(pending.add(listing("a/c", {}), at(200)),
              LibraryEvent::batch({listing("a", {}), LibraryEvent::folderUnreadable(folder("b")), listing("a/c", {})}));
    EXPECT_TRUE(pending.isEmpty());
    // The interval now counts from the send at 200, so only 100 ms have passed and the listing
    // waits.
    EXPECT_EQ(pending.add(listing("d", {}), at(300)), std::nullopt);
    // Any other event goes at once with everything pending.
    EXPECT_EQ(pending.add(LibraryEvent::loaded(), at(310)),
              LibraryEvent::batch({listing("d", {}), LibraryEvent::loaded()}));
}

TEST(CloudCopy, FromTheDownloadStatus)
{
    struct Case {
        std::optional<QStringView> status;
        CloudCopy copy;
        bool onDisk;
    };
    // No status at all means an ordinary local file. A status that is present but not recognised
    // counts as not downloaded, so such a file is not taken to be on disk.
    const Case cases[] = {
        {std::nullopt, CloudCopy::local, true},
        {CloudCopies::statusCurrent, CloudCopy::current, true},
        {CloudCopies::statusDownloaded, CloudCopy::downloaded, true},
        {CloudCopies::statusNotDownloaded, CloudCopy::notDownloaded, false},
        {u"something else", CloudCopy::notDownloaded, false},
        {u"", CloudCopy::notDownloaded, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudCopies::fromStatus(c.status), c.copy);
        EXPECT_EQ(CloudCopies::isOnDisk(CloudCopies::fromStatus(c.status)), c.onDisk);
    }
}

TEST(NotePrefix, DecodesStrictlyAndForgivesOnlyACutAtTheEnd)
{
    const QByteArray euro = "\xE2\x82\xAC";  // three bytes
    // Sized so that two more bytes make 4096, the full prefix length at which a cut character is
    // forgiven.
    const QByteArray fill(4094, 'a');
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> text;
    };
    // A full prefix may end inside a character because reading stopped there, so the incomplete
    // tail is dropped: 4094 + 2 bytes give 4094 letters. The same tail after 98 bytes means the
    // file itself ends badly, and the result is nullopt. Four continuation bytes at the end have
    // no lead byte, so they are not a cut character either. The nul case passes its length 3
    // explicitly, since the bytes would otherwise end at the nul.
    const Case cases[] = {
        {"empty", {}, QString()},
        {"plain", "# Plan\nnext", QStringLiteral("# Plan\nnext")},
        {"byte-order mark kept", "\xEF\xBB\xBFhi", QStringLiteral("\uFEFFhi")},
        {"nul kept", QByteArray("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + u'b'},
        {"short and cut", QByteArray(98, 'a') + euro.first(2), std::nullopt},
        {"lone continuation byte", "a\x80z", std::nullopt},
        {"overlong", "\xC0\xAF", std::nullopt},
        {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
        {"above the last scalar", "\xF4\x90\x80\x80", std::nullopt},
        {"full and cut after two of three bytes", fill + euro.first(2), QString::fromLatin1(fill)},
        {"full and cut after one of three bytes", fill + "b" + euro.first(1), QString::fromLatin1(fill + "b")},
        {"full and cut after three of four bytes", QByteArray(4093, 'a') + QByteArray("\xF0\x9F\x98"),
         QString(4093, u'a')},
        {"full and whole", fill.first(4093) + euro, QString(4093, u'a') + QChar(0x20AC)},
        {"full with a bad byte inside", QByteArray(2000, 'a') + "\xFF" + QByteArray(2095, 'a'), std::nullopt},
        {"full with four bad bytes at the end", QByteArray(4092, 'a') + "\x80\x80\x80\x80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotePrefix::text(c.bytes), c.text) << c.name;
}

// The preview decodes only as much as its excerpt needs: whatever the bytes, it must be
// the excerpt of the whole prefix's text, or unreadable when that has none.
TEST(NotePrefix, PreviewIsTheExcerptOfTheWholePrefix)
{
    const QByteArray euro = "\xE2\x82\xAC";
    QByteArray prose;
    // Lines repeat until the text is longer than a full prefix, so the cases below can take
    // first(NotePrefix::length) from it.
    while (prose.size() < 6000)
        prose += "Some words about caf\xC3\xA9 and \xE2\x82\xAC go on for a while\n";
    QByteArray markup;
    // Each round adds 12 bytes, so the loop stops at 1104, just past the first 1024. Four copies
    // make 4416, enough to fill a whole prefix with markup.
    while (markup.size() < 1100)
        markup += "---\n| --- |\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases place their trouble around byte 1024. With 1023 letters before it, the three-byte
    // character has one byte inside the first kilobyte and two outside. The first 1000 bytes of
    // markup end exactly on a line break, so the boundary falls within the 500 spaces and the only
    // word comes after it.
    const Case cases[] = {
        {"short", "# Plan\nBuy milk\n"},
        {"enough lines in the first kilobyte", prose.first(NotePrefix::length)},
        {"markup beyond the first kilobyte", markup + "The first words\n" + prose.first(2000)},
        {"one long line across the first kilobyte", QByteArray(1500, 'a') + "\nnext"},
        {"a character across the first kilobyte", QByteArray(1023, 'a') + euro + "\nnext"},
        {"lines end inside the first kilobyte, text after it", markup.first(1000) + QByteArray(500, ' ') + "word"},
        {"a bad byte after the first kilobyte", prose.first(3000) + "\xFF" + prose.first(100)},
        {"full and cut at the end", prose.first(NotePrefix::length - 2) + euro.first(2)},
        {"full with a bad byte before the cut", prose.first(NotePrefix::length - 5) + "\xFF" + euro},
        {"short and cut at the end", prose.first(2000) + euro.first(2)},
        {"markup only, full", (markup + markup + markup + markup).first(NotePrefix::length)},
    };
    for (const Case& c : cases) {
        // The expected value takes the slow route, decoding everything and then making the
        // excerpt, so a shortcut in preview cannot change the result unnoticed.
        const std::optional<QString> text = NotePrefix::text(c.bytes);
        const NotePreview expected = text ? NotePreview::text(NoteExcerpt::fromText(*text, u"Plan"))
                                          : NotePreview::unreadable();
        EXPECT_EQ(NotePrefix::preview(CloudCopy::local, c.bytes, u"Plan"), expected) << c.name;
    }
}

TEST(NotePrefix, PreviewOfWhatWasRead)
{
    const QByteArray note = "# Plan\nBuy **milk**\n";
    EXPECT_EQ(NotePrefix::preview(CloudCopy::local, note, u"Plan"), NotePreview::text(QStringLiteral("Buy milk")));
    // An empty file was read successfully and previews as empty text; nullopt below means nothing
    // could be read.
    EXPECT_EQ(NotePrefix::preview(CloudCopy::current, QByteArray(), u"Plan"), NotePreview::text(QString()));
    // The cloud status outranks the bytes: even readable content gives cloudOnly here.
    EXPECT_EQ(NotePrefix::preview(CloudCopy::notDownloaded, note, u"Plan"), NotePreview::cloudOnly());
    EXPECT_EQ(NotePrefix::preview(CloudCopy::local, std::nullopt, u"Plan"), NotePreview::unreadable());
    EXPECT_EQ(NotePrefix::preview(CloudCopy::downloaded, QByteArray("a\xFFz"), u"Plan"), NotePreview::unreadable());
}
