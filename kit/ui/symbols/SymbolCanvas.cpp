/*
 * Gathers one fillable outline through set operations on paths: strokes become filled shapes and
 * are united with what is there, and cuts are subtracted from it. The order of calls matters, as a
 * cut removes only what was added before it and later pieces can cover the gap again.
 */
#include "kit/ui/symbols/SymbolCanvas.h"

#include <QPainterPathStroker>

namespace pennwick {

QPainterPath SymbolCanvas::strokeOf(const QPainterPath& path, qreal width)
{
    // The shape reaches half the width to either side of the path, 0.8 for a width of 1.6, and the
    // round caps reach as far past open ends.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

void SymbolCanvas::stroke(const QPainterPath& path, qreal width)
{
    path_ = path_.united(strokeOf(path, width));
}

void SymbolCanvas::line(std::initializer_list<QPointF> points, qreal width)
{
    stroke(polyline(points), width);
}

void SymbolCanvas::fill(const QPainterPath& path)
{
    path_ = path_.united(path);
}

void SymbolCanvas::dot(QPointF centre, qreal radius)
{
    fill(circle(centre, radius));
}

void SymbolCanvas::outline(const QPainterPath& shape, qreal width)
{
    stroke(shape.simplified(), width);
}

void SymbolCanvas::cut(const QPainterPath& area)
{
    path_ = path_.subtracted(area);
}

void SymbolCanvas::cutStroke(const QPainterPath& path, qreal width)
{
    cut(strokeOf(path, width));
}

QPainterPath SymbolCanvas::polyline(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    // Closing gives the stroke a join at the first point instead of two caps.
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath SymbolCanvas::circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace pennwick
