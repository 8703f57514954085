#pragma once

#include "core/markdown/MarkdownBlock.h"

#include <cstdint>

namespace pennwick::ReadingSpacing {

// Empty space above a block, in points; the reading view and printing lay blocks out alike.
constexpr double above(BlockSpacing spacing)
{
    switch (spacing) {
    case BlockSpacing::none: return 0;
    case BlockSpacing::item: return 4;
    case BlockSpacing::paragraph: return 12;
    case BlockSpacing::section: return 24;
    case BlockSpacing::row: return 8;
    }
    return 0;
}

// A list item at `depth` starts this far in; its marker ends `markerEnd` further in and its
// text starts `textStart` further in.
constexpr double listIndent(std::int64_t depth) { return depth > 1 ? double(depth - 1) * 24 : 0; }
inline constexpr double markerEnd = 16;
inline constexpr double textStart = 24;
constexpr double listTextIndent(std::int64_t depth) { return listIndent(depth) + textStart; }

// The room inside a box around a block: code, properties, a picture's placeholder.
inline constexpr double boxPadding = 12;

// Each level of quoting draws a bar this wide, followed by this much space.
inline constexpr double quoteBarWidth = 4;
inline constexpr double quoteBarGap = 12;
constexpr double quoteIndent(std::int64_t level) { return level > 0 ? double(level) * (quoteBarWidth + quoteBarGap) : 0; }

}  // namespace pennwick::ReadingSpacing
