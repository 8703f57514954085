#pragma once

// Small drawing and text helpers the kit's cards and rows share.

#include "kit/ui/ColorScheme.h"
#include "kit/ui/PlainText.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace pennwick {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
void fillRounded(QWidget* widget, qreal radius, const QColor& color);

// The kit's "glass": a translucent fill with a light hairline border, for cards that sit
// over a coloured background.
void paintGlass(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme);

// A 1-point line along the inside of the rounded rectangle.
void strokeRoundedInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

void setTextColor(QLabel* label, const QColor& color);


QColor withOpacity(QColor color, double opacity);

} // namespace pennwick
