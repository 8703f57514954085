#pragma once

#include <QPaintDevice>
#include <QRectF>

#include <memory>

class QPainter;

namespace pennwick {

// One page of a paged device, as a device of its own that hands every stroke and fill on
// to a painter of the real device, but only the text whose baseline lies on the page and
// the pictures that reach into it. A text document paints the lines next to a page too and
// relies on clipping to hide them; clipped text still stands in a PDF, where searching and
// copying would find it on two pages.
class PageDevice final : public QPaintDevice {
public:
    // `target` paints on the real device; `page` is the page's area in its device pixels.
    PageDevice(QPainter& target, const QRectF& page);
    ~PageDevice() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QPainter& target_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace pennwick
