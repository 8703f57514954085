#pragma once

#include "core/text/ParagraphRange.h"
#include "core/text/Text.h"

#include <QString>

namespace pennwick {

// One edit of a note's text: replace `range` by `replacement`, then select `selection`.
// Positions are UTF-16 units of the note's text.
struct TextChange {
    text::TextRange range;
    QString replacement;
    text::TextRange selection;

    friend bool operator==(const TextChange& a, const TextChange& b)
    {
        return a.range == b.range && text::equal(a.replacement, b.replacement) && a.selection == b.selection;
    }
};

}  // namespace pennwick
