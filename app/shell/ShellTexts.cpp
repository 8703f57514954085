#include "app/shell/ShellTexts.h"

#include <QCoreApplication>

namespace pennwick::ShellTexts {

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("Shell", text);
}
}  // namespace

QString failureTitle(WriteAction action)
{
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
    }
    return tr("The disk didn’t take the change. Try again in a moment.");
}

QString failureViewTitle(const std::optional<QString>& name)
{
    if (!name)
        return tr("The folder didn’t open");
    // The name is an argument of the translated text, never glued to it.
    return tr("“%1” didn’t open").arg(*name);
}

QString failureViewDescription(LibraryFailure failure)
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

QString chooseFolderAgain()
{
    return tr("Choose Folder…");
}

QString welcomeTitle()
{
    return tr("Your notes, in your folder");
}

QString welcomeText()
{
    return tr("Every note is a plain Markdown file that any app can open, today and in ten years.");
}

QString chooseNotesFolder()
{
    return tr("Choose a Notes Folder…");
}

QString searchPrompt()
{
    return tr("Search All Notes Ctrl+K");
}

}  // namespace pennwick::ShellTexts
