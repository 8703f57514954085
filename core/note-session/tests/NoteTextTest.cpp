/*
 * Checks the rules for note text: the size limit, UTF-8 in both directions, and the decisions on
 * failure, opening, change and access. Errors that NoteText returns are passed on to
 * NoteFailures::from, so the path from a bad file to the reported reason is tested as a whole. The
 * assertions at the end run at compile time and tie NoteAccess to the project state's NoteEditing.
 */
#include "core/note-session/NoteText.h"
#include "core/project-model/ProjectState.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(NoteText, SizeLimitIsSixtyFourMebibytes)
{
    EXPECT_TRUE(NoteText::checkSize(0));
    // The limit itself is still allowed; a single byte more fails.
    EXPECT_TRUE(NoteText::checkSize(67'108'864));
    const auto tooLarge = NoteText::checkSize(67'108'865);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error(), FileError::make(FileError::fileReadTooLarge));
    EXPECT_EQ(NoteFailures::from(tooLarge.error()), NoteFailure::tooLarge);
}

TEST(NoteText, DecodingKeepsEveryByteAndRefusesWhatIsNotUtf8)
{
    // An empty file is valid text, not a failure.
    EXPECT_EQ(*NoteText::decode(QByteArray()), u"");
    // The first three bytes are the UTF-8 byte order mark. It must appear as U+FEFF in the text
    // and return as the same bytes, or saving would alter a file the user never edited.
    const auto withMark = NoteText::decode(QByteArray("\xEF\xBB\xBF# Title\r\n"));
    ASSERT_TRUE(withMark);
    EXPECT_EQ(*withMark, QStringLiteral("\uFEFF# Title\r\n"));
    EXPECT_EQ(NoteText::encode(*withMark), QByteArray("\xEF\xBB\xBF# Title\r\n"));

    // In turn: a continuation byte without a lead byte, an overlong form of a slash, an encoded
    // surrogate, and a three-byte sequence cut short after two.
    for (const QByteArray& bytes : {QByteArray("a\x80"), QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80"),
                                    QByteArray("ok \xE2\x82")}) {
        const auto decoded = NoteText::decode(bytes);
        ASSERT_FALSE(decoded) << bytes.toHex().toStdString();
        EXPECT_EQ(decoded.error(), FileError::make(FileError::fileReadInapplicableStringEncoding));
        EXPECT_EQ(NoteFailures::from(decoded.error()), NoteFailure::notText);
    }
}

TEST(NoteText, EncodingThenDecodingGivesTheSameText)
{
    // Composed and decomposed accents must stay distinct, so no normalising is allowed. The
    // explicit length of 10 keeps the part after the null character, which a null-terminated read
    // would drop.
    for (const QString& text : {QString(), QStringLiteral("\uFEFF"), QStringLiteral("Caf\u00e9 and Cafe\u0301"),
                                QStringLiteral("\U0001F600 emoji\r\n- [ ] task\u2029"),
                                QString::fromUtf16(u"nul\0inside", 10)}) {
        const QByteArray bytes = NoteText::encode(text);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), text.startsWith(QChar(0xFEFF)));  // no mark added
        EXPECT_EQ(*NoteText::decode(bytes), text);
    }
}

TEST(NoteFailure, EachReasonKeepsItsOwnMeaning)
{
    struct Case {
        PlatformError error;
        NoteFailure expected;
    };
    // The last row uses the POSIX domain, so its number must not be matched against the file error
    // codes. The second row builds its error from a bare number to cover the other encoding error.
    const std::vector<Case> cases {
        {FileError::make(FileError::fileReadInapplicableStringEncoding), NoteFailure::notText},
        {PlatformError {FileError::domain(), 262, {}}, NoteFailure::notText},
        {FileError::make(FileError::fileReadNoSuchFile), NoteFailure::unavailable},
        {FileError::make(FileError::fileReadNoPermission), NoteFailure::unreadable},
        {FileError::make(FileError::fileReadTooLarge), NoteFailure::tooLarge},
        {FileError::make(FileError::fileReadUnknown), NoteFailure::unavailable},
        {PlatformError {FileError::posixDomain(), 261, {}}, NoteFailure::unavailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteFailures::from(c.error), c.expected) << c.error.domain.toStdString() << " " << c.error.code;
}

TEST(NoteOpening, DownloadsOnlyCloudItemsNotYetHere)
{
    EXPECT_EQ(NoteOpenings::forFile(true, true), NoteOpening::reading);
    EXPECT_EQ(NoteOpenings::forFile(true, false), NoteOpening::downloading);
    // The download flag counts only for cloud items; a local file is read whatever it says.
    EXPECT_EQ(NoteOpenings::forFile(false, false), NoteOpening::reading);
}

TEST(NoteChange, ReloadsOnlyForAStrictlyNewerFileWithNoSaveOnItsWay)
{
    struct Case {
        std::optional<Instant> document, file;
        bool unsaved, saving;
        NoteChange expected;
    };
    const Instant ten = Instant::fromSeconds(36'000);
    // The smallest possible step shows that dates are compared at full precision, not by whole
    // seconds.
    const Instant later = ten + Duration{1};  // one nanosecond
    const Instant earlier = Instant::fromSeconds(35'000);
    // A save on its way silences even a newer file with unsaved edits. A missing document date
    // counts as older than the file, while a missing file date never leads to a change.
    const std::vector<Case> cases{
        {ten, ten, false, false, NoteChange::none},
        {ten, later, false, false, NoteChange::reload},
        {ten, later, true, false, NoteChange::conflict},
        {ten, earlier, true, false, NoteChange::none},
        {ten, later, false, true, NoteChange::none},
        {std::nullopt, later, true, true, NoteChange::none},
        {ten, std::nullopt, false, false, NoteChange::none},
        {std::nullopt, std::nullopt, false, false, NoteChange::none},
        {std::nullopt, ten, false, false, NoteChange::reload},
        {std::nullopt, ten, true, false, NoteChange::conflict},
    };
    // The index is printed on failure because the rows carry no label of their own.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(NoteChanges::from(c.document, c.file, c.unsaved, c.saving), c.expected) << "case " << i;
    }
}

TEST(NoteAccess, TrashWinsOverWritability)
{
    // Editing needs both the file and its folder to be writable; losing either one makes the note
    // read-only.
    EXPECT_EQ(NoteAccesses::fromWritability(true, true), NoteAccess::editable);
    EXPECT_EQ(NoteAccesses::fromWritability(true, false), NoteAccess::readOnly);
    EXPECT_EQ(NoteAccesses::fromWritability(false, true), NoteAccess::readOnly);

    // Only a first folder component named .trash puts a note in the trash. A deeper folder of that
    // name, or a file whose name begins with it, keeps the access it was given.
    const NotePath trashed(FolderPath({u".trash"_qs, u"Ideas"_qs}), u"a.md"_qs);
    const NotePath inFolder(FolderPath({u"Ideas"_qs, u".trash"_qs}), u"a.md"_qs);
    const NotePath atRoot(FolderPath(), u".trash.md"_qs);
    EXPECT_EQ(NoteAccesses::forPath(trashed, NoteAccess::editable), NoteAccess::inTrash);
    EXPECT_EQ(NoteAccesses::forPath(trashed, NoteAccess::readOnly), NoteAccess::inTrash);
    EXPECT_EQ(NoteAccesses::forPath(inFolder, NoteAccess::editable), NoteAccess::editable);
    EXPECT_EQ(NoteAccesses::forPath(atRoot, NoteAccess::readOnly), NoteAccess::readOnly);
}

// The project state's editing follows the note text's access case for case.
static_assert(NoteEditings::forAccess(NoteAccess::editable) == NoteEditing::editable);
static_assert(NoteEditings::forAccess(NoteAccess::readOnly) == NoteEditing::readOnly);
static_assert(NoteEditings::forAccess(NoteAccess::inTrash) == NoteEditing::inTrash);
