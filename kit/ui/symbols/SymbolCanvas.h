#pragma once

// Builds one symbol's outline from strokes and fills, so every symbol ends up as a
// single path that can be filled in one colour (and knocked out where a glyph sits on
// a filled disc).

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <initializer_list>

namespace pennwick {

class SymbolCanvas {
public:
    static constexpr qreal kLine = 1.6;

    void stroke(const QPainterPath& path, qreal width = kLine);
    void line(std::initializer_list<QPointF> points, qreal width = kLine);
    void fill(const QPainterPath& path);
    void dot(QPointF centre, qreal radius);
    // Outline of the union of `shape`, so overlapping pieces show no inner seams.
    void outline(const QPainterPath& shape, qreal width = kLine);
    void cut(const QPainterPath& area);
    void cutStroke(const QPainterPath& path, qreal width);

    const QPainterPath& result() const { return path_; }

    static QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false);
    static QPainterPath circle(QPointF centre, qreal radius);

private:
    static QPainterPath strokeOf(const QPainterPath& path, qreal width);
    QPainterPath path_;
};

} // namespace pennwick
