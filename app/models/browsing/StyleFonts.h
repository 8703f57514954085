#pragma once

#include "core/markdown/StyleLooks.h"

#include <QFont>

namespace pennwick::StyleFonts {

// The letters a style's look sets its text in, on every surface that draws a note: the
// editor, the reading view and the printed note. `text` is the font around the run (a
// heading's already at its size); `code` is the code face as that surface sizes it.
QFont of(const QFont& text, const QFont& code, const StyleLook& look);

}  // namespace pennwick::StyleFonts
