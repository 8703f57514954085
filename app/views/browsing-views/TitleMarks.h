#pragma once

#include "core/preferences/PreferenceValues.h"
#include "core/project-model/NoteColor.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace pennwick {

// What follows a note's title at the trailing end of its first line in rows and cards:
// today's mark ("Today" after a calendar in the accent colour), then the colour dot.
namespace TitleMarks {
inline constexpr double dotSide = 8;
inline constexpr double gap = 6;

// The width the marks take; 0 for none.
double width(bool isToday, NoteColor color, TextSize size);
// Draws them ending at `right`, sitting on `baseline` (the title's first baseline).
void paint(QPainter& painter, double right, double baseline, bool isToday, NoteColor color, TextSize size,
           const QColor& accent);
}  // namespace TitleMarks

}  // namespace pennwick
