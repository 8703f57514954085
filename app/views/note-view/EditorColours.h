#pragma once

#include "app/models/browsing/StyleColours.h"

#include <QColor>
#include <QPalette>

namespace pennwick {

// The editor's colours, taken from the palette so that dark and light themes both work.
// The reading view draws in them too.
struct EditorColours {
    QColor text;
    QColor secondary;   // markup, quotes
    QColor codeFill;    // behind fenced code
    QColor quoteBar;
    // A style's ink and background, the text's and the secondary above among them.
    StyleColours styles;

    static EditorColours from(const QPalette& palette);
};

}  // namespace pennwick
