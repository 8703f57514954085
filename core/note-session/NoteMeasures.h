#pragma once

#include "core/markdown/MarkdownBlock.h"

#include <cmath>
#include <cstdint>

// Measures in points that the editor, the reading view and printing share.
namespace pennwick::NoteMeasures {

// How much larger than the body text a heading of this level is drawn.
inline double headingScale(std::int64_t level)
{
    if (level <= 1)
        return 1.8;
    switch (level) {
    case 2:
        return 1.6;
    case 3:
        return 1.4;
    case 4:
        return 1.25;
    case 5:
        return 1.125;
    default:
        return 1.0;
    }
}

// Rounded to whole points, halves away from zero.
inline double headingSize(std::int64_t level, double bodySize) { return std::round(bodySize * headingScale(level)); }

inline constexpr double textInset = 24;       // around the editor's text
inline constexpr double quoteStep = 16;       // from one quote bar to the next
inline constexpr double cornerRadius = 8;     // code, pictures and boxes
inline constexpr double quoteBarWidth = 4;
inline constexpr double boxInset = 12;        // inside code, table and property boxes
inline constexpr double codeInset = 12;
inline constexpr double markerGap = 8;        // after a list marker or task box
inline constexpr double tableCellGap = 8;
inline constexpr double listIndent = 16;      // per list depth
inline constexpr double tableCellPadding = 8;
inline constexpr double captionGap = 8;

inline constexpr double pictureGap = 12;
inline constexpr double pictureTop(double lineBottom) { return lineBottom + pictureGap; }
inline constexpr double pictureRoom(double height) { return height + 2 * pictureGap; }
inline constexpr double placeholderHeight = 44;

}  // namespace pennwick::NoteMeasures
