#pragma once

#include "core/markdown/LineShape.h"

#include <QRectF>

#include <vector>

// The shapes the editor draws around and under its text, in document coordinates.
namespace pennwick::EditorGeometry {

inline constexpr double cornerRadius = 8;
inline constexpr double codeTail = 12;   // code lines end this far before the container's edge
inline constexpr double tabInterval = 28;

// The rounded rectangle to fill, clipped to `block`, so that consecutive code lines join
// into one background with only its outer corners rounded.
QRectF codeBackground(const QRectF& block, LineShape::CodeEdge edge);

// One bar per quote level, from the block's top to the bottom of its last line.
std::vector<QRectF> quoteBars(std::int64_t level, double left, double top, double height);

// A check box of `size` centred on the box's three characters.
QRectF boxFrame(const QRectF& characters, const QSizeF& size);

// A picture hangs a gap below the line that shows it.
QRectF pictureFrame(double left, double lineBottom, double width, double height);

}  // namespace pennwick::EditorGeometry
