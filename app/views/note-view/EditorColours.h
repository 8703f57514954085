#pragma once

#include <QColor>
#include <QPalette>

namespace pennwick {

// The editor's colours, taken from the palette so that dark and light themes both work.
struct EditorColours {
    QColor text;
    QColor secondary;   // markup, quotes
    QColor link;
    QColor codeFill;    // behind fenced code
    QColor quoteBar;

    static EditorColours from(const QPalette& palette);
};

}  // namespace pennwick
