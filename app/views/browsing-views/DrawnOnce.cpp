#include "app/views/browsing-views/DrawnOnce.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <QPaintDevice>

#include <cmath>
#include <list>
#include <unordered_map>

namespace pennwick {

namespace {

// The pictures drawn here, the most recently drawn first. Only about two screens' worth
// are kept: the rest are rows and cards scrolled away or showing what they showed
// before, which would otherwise fill Qt's cache for as long as the window stays open.
class Kept {
public:
    void drawn(const QString& name, std::size_t bytes, std::size_t budget)
    {
        if (const auto found = where_.find(name); found != where_.end()) {
            order_.splice(order_.begin(), order_, found->second);
            return;
        }
        order_.push_front({name, bytes});
        where_.emplace(name, order_.begin());
        total_ += bytes;
        while (total_ > budget && order_.size() > 1) {
            const Picture& oldest = order_.back();
            QPixmapCache::remove(oldest.name);
            total_ -= oldest.bytes;
            where_.erase(oldest.name);
            order_.pop_back();
        }
    }

private:
    struct Picture {
        QString name;
        std::size_t bytes;
    };
    std::list<Picture> order_;
    std::unordered_map<QString, std::list<Picture>::iterator> where_;
    std::size_t total_ = 0;
};

// What is kept is two screenfuls of the surface painted on, the one shown and the one
// shown before it (a page scrolled past, the rows in the order just left), each with a
// band as high as the picture at either edge, for the rows and cards cut there, whose
// pictures are whole. Anything more kept would be pictures of what was shown long
// before, like the rows the list drew while a large project came in.
std::size_t budgetFor(const QPainter& painter, double pictureHeight)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return 0;
    const double ratio = device->devicePixelRatioF();
    const double height = 2 * (double(device->height()) + 2 * pictureHeight);
    return std::size_t(double(device->width()) * height * ratio * ratio * 4);
}

}  // namespace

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
    static Kept kept;
    kept.drawn(name, std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * 4,
               budgetFor(painter, local.bottom()));
    painter.drawPixmap(origin, pixmap);
}

}  // namespace pennwick
