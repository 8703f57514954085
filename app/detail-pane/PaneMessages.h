#pragma once

#include "app/note-document/OpenNote.h"
#include "core/note-session/NoteText.h"

#include <QString>

#include <optional>

namespace pennwick {

// A message the detail pane shows in place of a note: a title, a symbol's name and an
// optional line under it.
struct PaneMessage {
    QString title;
    QString symbol;
    std::optional<QString> description;
    friend bool operator==(const PaneMessage&, const PaneMessage&) = default;
};

namespace PaneMessages {
// What the pane says when it cannot show a note; none for an open note.
std::optional<PaneMessage> forState(const OpenNote::State& state, std::size_t selectedNotes, bool folderIsTrash);
// Why the open note's text cannot be edited, shown above it; none for an editable note.
std::optional<PaneMessage> badge(NoteAccess access);
}  // namespace PaneMessages

}  // namespace pennwick
