/*
 * Maps the state of the open note, its access and its save problem to the words, symbols and
 * answers the pane shows. The functions keep no state: each switches over an enum and builds a
 * fresh value, with std::nullopt meaning that there is nothing to say. A save notice carries
 * actions rather than button texts; the view asks actionTitle() for those when it builds its
 * buttons.
 */
#include "app/views/detail-pane/PaneMessages.h"

#include "app/models/error-texts/ErrorTexts.h"

#include <QCoreApplication>

namespace pennwick::PaneMessages {

namespace {

// The texts are looked up under the "NoteDetail" translation context, whatever this namespace is
// called, so translations have to be filed under that name.
QString tr(const char* text) { return QCoreApplication::translate("NoteDetail", text); }

}  // namespace

// The outer switch picks the kind of state, and a failure is then split by its cause. The
// selection count and the trash flag matter only when no note is open or on its way.
std::optional<PaneMessage> forState(const OpenNote::State& state, std::size_t selectedNotes, bool folderIsTrash)
{
    switch (state.kind()) {
    case OpenNote::State::Kind::opening:
        if (state.opening() == NoteOpening::downloading)
            return PaneMessage {tr("Downloading from the sync folder…"), QStringLiteral("icloud.and.arrow.down"),
                                tr("The note opens as soon as it arrives.")};
        return PaneMessage {tr("Opening the note…"), QStringLiteral("doc.text"), std::nullopt};
    case OpenNote::State::Kind::failed:
        switch (state.failure()) {
        case NoteFailure::notText:
            return PaneMessage {tr("This note isn’t plain text"), QStringLiteral("doc.questionmark"),
                                tr("Pennwick leaves it untouched. The app that made it can still open it.")};
        case NoteFailure::tooLarge:
            // A note that is too large or unreadable is an unavailable note: the same title,
            // with the reason and the way out below it.
            return PaneMessage {tr("This note can’t be opened"), QStringLiteral("exclamationmark.triangle"),
                                tr("It is too large: Pennwick opens notes up to 64 MB and leaves this one untouched. "
                                   "Another app can still open it.")};
        case NoteFailure::unreadable:
            return PaneMessage {
                tr("This note can’t be opened"), QStringLiteral("exclamationmark.triangle"),
                tr("Its file doesn’t let Pennwick read it. Check its permissions in the file manager.")};
        case NoteFailure::unavailable:
            // This break leaves only the inner switch and lands on the general message below it,
            // which also serves any failure value that has no case of its own.
            break;
        }
        return PaneMessage {tr("This note can’t be opened"), QStringLiteral("exclamationmark.triangle"),
                            tr("The file may have moved, or the folder is out of reach for now.")};
    case OpenNote::State::Kind::none:
        // Zero and one selected note give the same message, and folderIsTrash is not looked at.
        // From two on the count is named: 3 gives "3 notes selected", with a hint that depends on
        // the folder.
        if (selectedNotes < 2)
            return PaneMessage {tr("No note open"), QStringLiteral("doc.text"),
                                tr("Pick one from the list, or start a new one.")};
        return PaneMessage {
            tr("%1 notes selected").arg(selectedNotes), QStringLiteral("doc.on.doc"),
            folderIsTrash ? tr("Right-click to put them back or delete them for good, all at once.")
                          : tr("Right-click to move them, give them a color or send them to the Trash together.")};
    case OpenNote::State::Kind::open:
        return std::nullopt;
    }
    // Reached only by a value outside the cases. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point here when a kind is added.
    return std::nullopt;
}

std::optional<PaneMessage> badge(NoteAccess access)
{
    switch (access) {
    case NoteAccess::editable:
        return std::nullopt;
    case NoteAccess::readOnly:
        return PaneMessage {tr("Read only"), QStringLiteral("lock"), std::nullopt};
    case NoteAccess::inTrash:
        return PaneMessage {tr("In the Trash. Put it back to write in it."), QStringLiteral("trash"), std::nullopt};
    }
    return std::nullopt;
}

// The error is read only for a failed save, where its text becomes the first part of the
// description. The two conflicts with the disk explain themselves and ignore it.
std::optional<SaveNotice> saveNotice(NoteDocument::SaveProblem problem, const PlatformError& error)
{
    switch (problem) {
    case NoteDocument::SaveProblem::none:
        return std::nullopt;
    case NoteDocument::SaveProblem::failed:
        // The order of the actions is the order of the buttons, since SaveNoticeView adds one per
        // entry from first to last. The notice is also compared as a whole there, so a changed
        // error text rebuilds the buttons.
        return SaveNotice{
            PaneMessage{tr("Couldn’t save this note"), QStringLiteral("exclamationmark.triangle"),
                        ErrorTexts::saveFailure(error) + u' ' + tr("Your changes stay here until they are saved.")},
            {SaveAction::tryAgain, SaveAction::saveCopy, SaveAction::copyText}};
    case NoteDocument::SaveProblem::changedOnDisk:
        return SaveNotice{
            PaneMessage{tr("This note changed on disk"), QStringLiteral("doc.on.doc"),
                        tr("Another app changed the file while you had unsaved edits. Nothing is saved until you "
                           "choose which version to keep.")},
            {SaveAction::keepMine, SaveAction::useDisk}};
    case NoteDocument::SaveProblem::goneFromDisk:
        return SaveNotice{
            PaneMessage{tr("This note was deleted on disk"), QStringLiteral("trash"),
                        tr("Another app deleted the file while you had unsaved edits. Your text is still here.")},
            {SaveAction::keepNote, SaveAction::leaveDeleted}};
    }
    return std::nullopt;
}

QString actionTitle(SaveAction action)
{
    switch (action) {
    case SaveAction::tryAgain:
        return tr("Try again");
    case SaveAction::saveCopy:
        return tr("Save a copy…");
    case SaveAction::copyText:
        return tr("Copy the text");
    case SaveAction::keepMine:
        // These two titles come from OpenNote, so a change of their wording is made there and not
        // in this switch.
        return OpenNote::keepMineTitle();
    case SaveAction::useDisk:
        return OpenNote::useDiskTitle();
    case SaveAction::keepNote:
        return tr("Keep the note");
    case SaveAction::leaveDeleted:
        return tr("Leave it deleted");
    }
    return {};
}

}  // namespace pennwick::PaneMessages
