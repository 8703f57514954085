#include "app/views/browsing-views/DrawnOnce.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace pennwick {

std::size_t DrawnOnce::mixed(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

void DrawnOnce::paint(QPainter& painter, const QRectF& rect, qreal pixelRatio, std::size_t key,
                      const std::function<void(QPainter&, const QRectF&)>& draw)
{
    // Whole pixels apart, so that the copy lands where drawing in place would have drawn.
    const QPointF origin(std::floor(rect.x()), std::floor(rect.y()));
    const QRectF local = rect.translated(-origin);
    for (const double value : {local.x(), local.y(), local.width(), local.height(), double(pixelRatio)})
        key = mixed(key, std::hash<double>{}(value));
    const QString name = QStringLiteral("pennwick-drawn-") + QString::number(key, 16);
    QPixmap pixmap;
    if (!QPixmapCache::find(name, &pixmap)) {
        pixmap = QPixmap(int(std::ceil(local.right() * pixelRatio)), int(std::ceil(local.bottom() * pixelRatio)));
        pixmap.setDevicePixelRatio(pixelRatio);
        pixmap.fill(Qt::transparent);
        QPainter onto(&pixmap);
        onto.setRenderHints(painter.renderHints());
        draw(onto, local);
        onto.end();
        QPixmapCache::insert(name, pixmap);
    }
    painter.drawPixmap(origin, pixmap);
}

}  // namespace pennwick
