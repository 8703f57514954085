#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QColor>
#include <QPointF>

#include <optional>

class QPainter;

namespace pennwick {

// The invitation to start today's note as rows and cards paint it: "Today" after a
// calendar in the accent colour, then "Start today’s note" in the secondary colour with
// the room of a note row's date line (the list passes its excerpt lines, the board none).
namespace InvitationLook {
double height(TextSize size, std::optional<ExcerptLines> lines);
void paint(QPainter& painter, QPointF topLeft, double width, TextSize size, std::optional<ExcerptLines> lines,
           const QColor& accent, const QColor& secondary);
}  // namespace InvitationLook

}  // namespace pennwick
