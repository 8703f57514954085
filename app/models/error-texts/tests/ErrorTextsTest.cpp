/*
 * Pins the exact sentences for failed writes, folders that did not open and refused saves. The
 * expected strings are the English source texts, so the tests count on no translation being
 * installed. Most cases compare one value with one sentence; the ones about leftover links also
 * cover how names are listed, cut off and counted.
 */
#include "app/models/error-texts/ErrorTexts.h"
#include "app/models/note-document/NoteDisk.h"
#include "core/file-error/FileError.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

namespace pennwick {
namespace {

TEST(ErrorTexts, EveryFailureHasItsTitleAndMessage)
{
    EXPECT_EQ(ErrorTexts::failureTitle(WriteAction::createDailyNote), QStringLiteral("Couldn’t create today’s note"));
    EXPECT_EQ(ErrorTexts::failureTitle(WriteAction::trash), QStringLiteral("Couldn’t move to the Trash"));
    EXPECT_EQ(ErrorTexts::failureMessage(WriteFailure::invalidName),
              QStringLiteral("Choose a name that doesn’t start with a period and has no “/” or “:”."));
    EXPECT_EQ(ErrorTexts::failureMessage(WriteFailure::notPermitted),
              QStringLiteral("This folder doesn’t take changes. Check its permissions in the file manager."));
    EXPECT_EQ(ErrorTexts::failureMessage(WriteFailure::tooManyPixels),
              QStringLiteral("This image has too many pixels to show in a note. Make it smaller and try again."));

    // Each refusal says what it is.
    EXPECT_EQ(ErrorTexts::failureMessage(WriteFailure::nameTooLong),
              QStringLiteral("This name is too long for the disk. Shorten it and try again."));
    EXPECT_EQ(ErrorTexts::failureMessage(WriteFailure::linkNotFollowed),
              QStringLiteral("A folder on the way is a link to another place, and Pennwick doesn’t follow links. "
                             "Put a real folder there."));

    // A move that left links behind names the notes, as the list shows them.
    const auto notes = [](int count) {
        // Builds “Note 0.md”, “Note 1.md” and so on, then renames the first. The count must be at
        // least 1, because front() on an empty vector is undefined.
        std::vector<NotePath> out;
        for (int i = 0; i < count; ++i)
            out.emplace_back(FolderPath::root(), QStringLiteral("Note %1.md").arg(i));
        // U+202E turns the reading direction around and is invisible itself. The expected texts
        // show it as <U+202E>, which proves that the names go through text::shownName before they
        // reach the alert.
        out.front().filename = QStringLiteral("rtl \u202Eevil.md");
        return out;
    };
    // Two notes stay under the limit of five, so both are named and no “more” follows. The names
    // also lose their “.md”.
    const FailedWrite two {WriteAction::renameNote, WriteFailure::linksLeft, notes(2)};
    EXPECT_EQ(ErrorTexts::failureTitle(two), QStringLiteral("Some links still point to the old place"));
    EXPECT_EQ(ErrorTexts::failureMessage(two),
              QStringLiteral("Pennwick couldn’t update the links in “rtl <U+202E>evil”, “Note 1”, so they still point "
                             "to the old place. Change them by hand."));
    // Eight notes pass the limit: the first five are named and 8 - 5 = 3 are only counted.
    EXPECT_EQ(ErrorTexts::failureMessage(FailedWrite {WriteAction::moveFolder, WriteFailure::linksLeft, notes(8)}),
              QStringLiteral("Pennwick couldn’t update the links in “rtl <U+202E>evil”, “Note 1”, “Note 2”, “Note 3”, "
                             "“Note 4” and 3 more, so they still point to the old place. Change them by hand."));
    // With a reason other than linksLeft the title comes from the action again. The notes are left
    // out of the braces and so start empty.
    EXPECT_EQ(ErrorTexts::failureTitle(FailedWrite {WriteAction::trash, WriteFailure::nameTooLong}),
              QStringLiteral("Couldn’t move to the Trash"));
}

TEST(ErrorTexts, AFolderThatDidNotOpenSaysWhy)
{
    EXPECT_EQ(ErrorTexts::folderFailure(LibraryFailure::missing),
              QStringLiteral("The folder was moved, renamed or deleted. Choose it again where it is now."));
    EXPECT_EQ(ErrorTexts::folderFailure(LibraryFailure::accessLost),
              QStringLiteral("Pennwick can no longer open this folder. Choose it again to give access back."));
}

TEST(ErrorTexts, ARefusedSaveSaysWhatTheDiskSaid)
{
    // The expected text doubles as the message that tells which row failed.
    struct Case {
        PlatformError error;
        const char* text;
    };
    // The last row carries the number of the “disk is full” code under the POSIX domain. It must
    // get the general sentence, which shows that the domain is compared before the code.
    const Case cases[] = {
        {FileError::make(FileError::fileWriteOutOfSpace), "The disk is full."},
        {FileError::make(FileError::fileWriteVolumeReadOnly),
         "The file doesn’t take changes. Check its permissions in the file manager."},
        {NoteDisk::notAFileError(), "A folder or a link has taken the note’s place."},
        {NoteDisk::folderGoneError(), "The folder was moved, renamed or deleted."},
        {FileError::make(FileError::fileWriteUnknown), "The disk didn’t take the change."},
        {PlatformError{FileError::posixDomain(), FileError::fileWriteOutOfSpace, {}}, "The disk didn’t take the change."},
    };
    // The texts hold curly apostrophes, which are not ASCII, so they are decoded as UTF-8
    // explicitly.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorTexts::saveFailure(c.error), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
}  // namespace pennwick
