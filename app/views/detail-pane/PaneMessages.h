#pragma once

#include "app/models/note-document/OpenNote.h"
#include "core/note-session/NoteText.h"

#include <QString>

#include <optional>
#include <vector>

namespace pennwick {

// A message the detail pane shows in place of a note: a title, a symbol's name and an
// optional line under it.
struct PaneMessage {
    QString title;
    QString symbol;
    std::optional<QString> description;
    friend bool operator==(const PaneMessage&, const PaneMessage&) = default;
};

// What the user can do about a note whose edits are not on disk.
enum class SaveAction { tryAgain, saveCopy, copyText, keepMine, useDisk, keepNote, leaveDeleted };

// The notice above the open note's text while its edits are not on disk: what happened,
// and the answers, in the order they are offered.
struct SaveNotice {
    PaneMessage message;
    std::vector<SaveAction> actions;
    friend bool operator==(const SaveNotice&, const SaveNotice&) = default;
};

namespace PaneMessages {
// What the pane says when it cannot show a note; none for an open note.
std::optional<PaneMessage> forState(const OpenNote::State& state, std::size_t selectedNotes, bool folderIsTrash);
// Why the open note's text cannot be edited, shown above it; none for an editable note.
std::optional<PaneMessage> badge(NoteAccess access);
// Why the open note's edits are not saved and what the user can do; none when they are.
std::optional<SaveNotice> saveNotice(NoteDocument::SaveProblem problem, const PlatformError& error);
QString actionTitle(SaveAction action);
}  // namespace PaneMessages

}  // namespace pennwick
