/*
 * Shared painting helpers: rounded fills, an inner hairline, the two combined as glass, and small
 * colour changes. The painter overloads save and restore the painter's state, so callers keep
 * their pen, brush and render hints.
 */
#include "kit/ui/KitDrawing.h"

#include "kit/ui/PlainText.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace pennwick {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, color);
    painter.restore();
}

void fillRounded(QWidget* widget, qreal radius, const QColor& color)
{
    // Opens its own painter on the widget, so call it from a paint event and with no other painter
    // active there.
    QPainter painter(widget);
    fillRounded(painter, QRectF(widget->rect()), radius, color);
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path, so the path moves in by half: an edge at 0 is drawn along
    // 0.5 and covers 0 to 1.
    const QRectF inside = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inside, std::max<qreal>(0, radius - 0.5), std::max<qreal>(0, radius - 0.5));
    painter.restore();
}

void paintGlass(QPainter& painter, const QRectF& rect, qreal radius, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    fillRounded(painter, rect, radius, dark ? QColor(255, 255, 255, 26) : QColor(255, 255, 255, 140));
    strokeRoundedInside(painter, rect, radius, dark ? QColor(255, 255, 255, 46) : QColor(255, 255, 255, 210));
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QColor withOpacity(QColor color, double opacity)
{
    // Scales the alpha the colour already has: 0.5 at opacity 0.5 gives 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace pennwick
