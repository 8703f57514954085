/*
 * Rebuilds a painter path from a flat array by replaying its elements in order.
 */
#include "kit/ui/symbols/StoredSymbols.h"

namespace pennwick {

QPainterPath storedPath(const StoredElement* elements, int count, Qt::FillRule fillRule)
{
    QPainterPath path;
    path.setFillRule(fillRule);
    path.reserve(count);
    // The cases advance the index themselves, since a curve takes three elements and the others
    // one.
    for (int i = 0; i < count;) {
        const StoredElement& e = elements[i];
        switch (e.type) {
        case QPainterPath::MoveToElement:
            path.moveTo(e.x, e.y);
            ++i;
            break;
        case QPainterPath::LineToElement:
            path.lineTo(e.x, e.y);
            ++i;
            break;
        case QPainterPath::CurveToElement:
            // With a count of 5, a curve starting at index 3 would need index 5; the path built so
            // far is returned.
            if (i + 2 >= count)
                return path;
            path.cubicTo(e.x, e.y, elements[i + 1].x, elements[i + 1].y, elements[i + 2].x, elements[i + 2].y);
            i += 3;
            break;
        case QPainterPath::CurveToDataElement:
            ++i;  // only ever after a curve's start, which took it
            break;
        }
    }
    return path;
}

} // namespace pennwick
