/*
 * Turns text measurements into the rectangles to paint, each function working from its arguments
 * and shared constants alone.
 */
#include "app/views/note-view/EditorGeometry.h"

#include "core/note-session/NoteMeasures.h"

namespace pennwick::EditorGeometry {

QRectF codeBackground(const QRectF& r, LineShape::CodeEdge edge)
{
    const double c = cornerRadius;
    switch (edge) {
    case LineShape::CodeEdge::top:
        return r.adjusted(0, 0, 0, c);
    case LineShape::CodeEdge::bottom:
        return r.adjusted(0, -c, 0, 0);
    case LineShape::CodeEdge::single:
        return r;
    case LineShape::CodeEdge::middle:
    case LineShape::CodeEdge::none:
        break;
    }
    // Grown at both ends, a middle line shows no rounded corner; none gets the same shape.
    return r.adjusted(0, -c, 0, c);
}

std::vector<QRectF> quoteBars(std::int64_t level, double left, double top, double height)
{
    std::vector<QRectF> bars;
    // A level of zero or less gives no bars.
    for (std::int64_t i = 0; i < level; ++i)
        bars.emplace_back(left + double(i) * NoteMeasures::quoteStep, top, NoteMeasures::quoteBarWidth, height);
    return bars;
}

QRectF boxFrame(const QRectF& characters, const QSizeF& size)
{
    QRectF frame(QPointF(0, 0), size);
    frame.moveCenter(characters.center());
    return frame;
}

QRectF pictureFrame(double left, double lineBottom, double width, double height)
{
    return {left, NoteMeasures::pictureTop(lineBottom), width, height};
}

}  // namespace pennwick::EditorGeometry
