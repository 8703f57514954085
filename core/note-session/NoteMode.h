#pragma once

namespace pennwick {

// The open note shows the live editor or the reading view.
enum class NoteMode { edit, read };

// Where the detail pane's keyboard focus sits.
enum class NoteFocus { title, text, reading };

namespace NoteModes {
inline NoteMode toggled(NoteMode m) { return m == NoteMode::edit ? NoteMode::read : NoteMode::edit; }
inline NoteFocus focus(NoteMode m) { return m == NoteMode::edit ? NoteFocus::text : NoteFocus::reading; }
}  // namespace NoteModes

}  // namespace pennwick
