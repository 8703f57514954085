/*
 * Turns error values into translated sentences. The functions that take an enum pick the text in a
 * switch and end in a fallback return, while those that take a whole failed write first look for
 * links left behind and otherwise hand over to the enum ones. A failed save is sorted by who
 * recognizes the error, from the most specific check to a general sentence. Nothing here keeps
 * state, and the texts all pass through one helper that fixes their translation context.
 */
#include "app/models/error-texts/ErrorTexts.h"

#include "app/models/note-document/NoteDisk.h"
#include "core/file-error/FileError.h"
#include "core/text/Text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace pennwick::ErrorTexts {

namespace {
// Free functions have no tr() of their own, so this one looks the text up under the context
// “ErrorTexts”; translations are filed under that exact string and are not found under another. An
// n of zero or more replaces %n and picks the plural form, and -1 means the text has no count.
QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("ErrorTexts", text, disambiguation, n);
}
}  // namespace

QString failureTitle(WriteAction action)
{
    // Without a default label a compiler can warn about an action that has no text. The return
    // after the switch serves a value outside the enumerators.
    switch (action) {
    case WriteAction::createNote:
        return tr("Couldn’t create the note");
    case WriteAction::createDailyNote:
        return tr("Couldn’t create today’s note");
    case WriteAction::createFolder:
        return tr("Couldn’t create the folder");
    case WriteAction::renameNote:
        return tr("Couldn’t rename the note");
    case WriteAction::moveNote:
        return tr("Couldn’t move the note");
    case WriteAction::moveNotes:
        return tr("Couldn’t move the notes");
    case WriteAction::renameFolder:
        return tr("Couldn’t rename the folder");
    case WriteAction::moveFolder:
        return tr("Couldn’t move the folder");
    case WriteAction::trash:
        return tr("Couldn’t move to the Trash");
    case WriteAction::putBack:
        return tr("Couldn’t put it back");
    case WriteAction::deleteNow:
        return tr("Couldn’t delete it");
    case WriteAction::emptyTrash:
        return tr("Couldn’t empty the Trash");
    case WriteAction::setColor:
        return tr("Couldn’t change the color");
    case WriteAction::addImage:
        return tr("Couldn’t add the image");
    }
    return tr("Couldn’t create the note");
}

QString failureMessage(WriteFailure reason)
{
    switch (reason) {
    case WriteFailure::nameTaken:
        return tr("There’s already a note or folder with this name here.");
    case WriteFailure::invalidName:
        return tr("Choose a name that doesn’t start with a period and has no “/” or “:”.");
    case WriteFailure::intoItself:
        return tr("A folder can’t go inside itself.");
    case WriteFailure::missing:
        return tr("Another app moved or deleted it in the meantime.");
    case WriteFailure::notPermitted:
        return tr("This folder doesn’t take changes. Check its permissions in the file manager.");
    case WriteFailure::tooLarge:
        return tr("A note takes images up to 50 MB. Try a smaller one.");
    case WriteFailure::tooManyPixels:
        return tr("This image has too many pixels to show in a note. Make it smaller and try again.");
    case WriteFailure::failed:
        return tr("The disk didn’t take the change. Try again in a moment.");
    case WriteFailure::nameTooLong:
        return tr("This name is too long for the disk. Shorten it and try again.");
    case WriteFailure::linkNotFollowed:
        return tr("A folder on the way is a link to another place, and Pennwick doesn’t follow links. Put a real "
                  "folder there.");
    case WriteFailure::linksLeft:
        return tr("Some notes still link to the old place. Change their links by hand.");
    }
    return tr("The disk didn’t take the change. Try again in a moment.");
}

QString failureTitle(const FailedWrite& failure)
{
    // This reason outranks the action: a folder move that left links reads “Some links still point
    // to the old place”, not “Couldn’t move the folder”, because the move itself went through.
    if (failure.reason == WriteFailure::linksLeft)
        return tr("Some links still point to the old place");
    return failureTitle(failure.action);
}

QString failureMessage(const FailedWrite& failure)
{
    // With no notes to name, even linksLeft gets its general sentence. Past this check the list
    // has at least one note, so the text never quotes an empty list.
    if (failure.reason != WriteFailure::linksLeft || failure.notes.empty())
        return failureMessage(failure.reason);
    // A handful of names, then how many more: the alert stays readable.
    constexpr std::size_t named = 5;
    QStringList names;
    // The bound is the smaller of the two numbers: 2 notes give 2 names, 8 notes give 5.
    for (std::size_t i = 0; i < std::min(named, failure.notes.size()); ++i)
        names << tr("“%1”").arg(text::shownName(failure.notes[i].title()));
    QString list = names.join(tr(", "));
    // The sizes are unsigned, so the subtraction is only valid behind this comparison. With 8
    // notes, 8 - 5 = 3 goes in as n and becomes “and 3 more”; the names then fill %1.
    if (failure.notes.size() > named)
        list = tr("%1 and %n more", nullptr, int(failure.notes.size() - named)).arg(list);
    return tr("Pennwick couldn’t update the links in %1, so they still point to the old place. Change them by "
              "hand.")
        .arg(list);
}

QString folderFailure(LibraryFailure failure)
{
    switch (failure) {
    case LibraryFailure::accessLost:
        return tr("Pennwick can no longer open this folder. Choose it again to give access back.");
    case LibraryFailure::missing:
        return tr("The folder was moved, renamed or deleted. Choose it again where it is now.");
    case LibraryFailure::unreadable:
        return tr("This folder can’t be read. Check its permissions in the file manager, then choose it again.");
    }
    return tr("This folder can’t be read. Check its permissions in the file manager, then choose it again.");
}

QString saveFailure(const PlatformError& error)
{
    // These two checks come before the look at the domain, so their errors get the precise text
    // whatever domain and code they carry.
    if (NoteDisk::isNotAFile(error))
        return tr("A folder or a link has taken the note’s place.");
    if (NoteDisk::isFolderGone(error))
        return tr("The folder was moved, renamed or deleted.");
    // A code has meaning only within its domain. The same number under the POSIX domain is a
    // different error, so it skips this switch and gets the general sentence.
    if (error.domain == FileError::domain()) {
        switch (error.code) {
        case FileError::fileWriteOutOfSpace:
            return tr("The disk is full.");
        case FileError::fileWriteNoPermission:
        // A refused read shares the text of a refused write, since the advice to check the
        // permissions fits both.
        case FileError::fileReadNoPermission:
        case FileError::fileWriteVolumeReadOnly:
            return tr("The file doesn’t take changes. Check its permissions in the file manager.");
        default:
            break;
        }
    }
    return tr("The disk didn’t take the change.");
}

}  // namespace pennwick::ErrorTexts
