#pragma once

// The room around a note's text, the same in the editor and the reader. The sides and the
// end keep a page's margin; the top sits right under the title's divider, which the pane
// already keeps clear, so it keeps only about a line's leading in all.
namespace pennwick::NoteInsets {

inline constexpr double side = 24;
inline constexpr double top = 4;

}  // namespace pennwick::NoteInsets
