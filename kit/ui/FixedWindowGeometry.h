#pragma once

// Where a fixed window goes when its content asks for a new height: the height rounded
// up to whole steps, capped so the window always fits on its screen, and the window kept
// in place by its top edge (or its middle) and inside the screen's visible area.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>


namespace pennwick {

struct FixedWindowFit {
    // The screen's area left after panels and docks.
    QRectF visibleArea;
    // The window's current outer frame.
    QRectF frame;
    // What the frame adds around the content (title bar, borders).
    QMarginsF frameMargins;
    // Keep the top edge in place; otherwise keep the vertical middle.
    bool anchorsTop = true;
};

inline constexpr double kFixedWindowHeightStep = 4;
// Room the window always leaves above and below its content on the screen.
inline constexpr double kFixedWindowScreenReserve = 64;

// Whether a reported content size is one to act on: finite and larger than zero.
bool isUsableContentSize(const QSizeF& size);

// The content height the window gives content that asks for `height`.
double fittedContentHeight(double height, const QRectF& visibleArea);

// The window's new outer frame for content of `content`; the caller sets it only when it
// differs from the current one.
QRectF fixedWindowFrame(const QSizeF& content, const FixedWindowFit& fit);

// The top-left corner that centres a frame of `size` on `visibleArea`, in whole pixels,
// halves rounded away from zero.
QPointF centeredOrigin(const QSizeF& size, const QRectF& visibleArea);

} // namespace pennwick
