/*
 * Works out a window's height, frame and centred corner as plain arithmetic, without touching a
 * widget. fixedWindowFrame() passes the wanted height through fittedContentHeight(), adds the
 * frame margins, and then caps and shifts the result into the visible area. Sizes are expected to
 * have passed isUsableContentSize() first.
 */
#include "kit/ui/FixedWindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace pennwick {

bool isUsableContentSize(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

double fittedContentHeight(double height, const QRectF& visibleArea)
{
    // The floor of 1 keeps the height positive on a very low screen area.
    const double largest = std::max(visibleArea.height() - kFixedWindowScreenReserve, 1.0);
    // With a step of 4, 301 becomes 304 and 304 stays. On an area 900 high the cap is 900 - 64 =
    // 836.
    const double stepped = std::ceil(height / kFixedWindowHeightStep) * kFixedWindowHeightStep;
    return std::min(stepped, largest);
}

QRectF fixedWindowFrame(const QSizeF& content, const FixedWindowFit& fit)
{
    const QRectF& area = fit.visibleArea;
    const double contentHeight = fittedContentHeight(content.height(), area);
    const QRectF outer = QRectF(0, 0, content.width(), contentHeight) + fit.frameMargins;
    const double width = std::min(area.width(), outer.width());
    const double height = std::min(area.height(), outer.height());

    const QRectF& frame = fit.frame;
    // Screen coordinates grow downwards here, so the kept edge is the frame's top.
    double top = fit.anchorsTop ? frame.top() : frame.center().y() - height * 0.5;
    double left = frame.center().x() - width * 0.5;
    left = std::max(area.left(), std::min(area.right() - width, left));
    top = std::max(area.top(), std::min(area.bottom() - height, top));
    return QRectF(left, top, width, height);
}

QPointF centeredOrigin(const QSizeF& size, const QRectF& visibleArea)
{
    return QPointF(std::round(visibleArea.center().x() - size.width() * 0.5),
                   std::round(visibleArea.center().y() - size.height() * 0.5));
}

} // namespace pennwick
