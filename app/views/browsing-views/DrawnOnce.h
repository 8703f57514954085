#pragma once

#include <QRectF>

#include <cstddef>
#include <functional>

class QPainter;

namespace pennwick {

// Pictures drawn once and copied after, kept in Qt's pixmap cache: laying text out again
// for every repaint would cost a screenful of rows or cards a frame's time. The pictures
// drawn least recently go once they weigh more than two screens of what is painted on.
namespace DrawnOnce {

std::size_t mixed(std::size_t seed, std::size_t value);

// Copies the picture that `key` names into `rect`, drawing it first when the cache has
// none. `draw` paints into the rectangle it is given, which has the size of `rect`. The
// key must name everything the drawing depends on; the place within a pixel, the size
// and the pixel ratio are added here.
void paint(QPainter& painter, const QRectF& rect, qreal pixelRatio, std::size_t key,
           const std::function<void(QPainter&, const QRectF&)>& draw);

}  // namespace DrawnOnce

}  // namespace pennwick
