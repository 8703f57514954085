#pragma once

#include <array>

namespace pennwick {

// What the note list or the board shows in place of notes.
enum class NoteListMessage { loading, unreadable, empty, emptyTrash, searching, noResults };

namespace NoteListMessages {
inline constexpr std::array<NoteListMessage, 6> allCases{
    NoteListMessage::loading,   NoteListMessage::unreadable, NoteListMessage::empty,
    NoteListMessage::emptyTrash, NoteListMessage::searching, NoteListMessage::noResults};
}  // namespace NoteListMessages

}  // namespace pennwick
