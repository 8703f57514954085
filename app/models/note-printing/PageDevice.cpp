/*
 * Repeats what is painted on this device on another painter, leaving out text and pictures that
 * fall outside one page. A QPainter opened on the device hands its changed state and its drawing
 * calls to the engine, which passes them to the target. The engine also keeps the latest
 * transform, since the page tests compare places in the target's device coordinates. The target
 * must be active and outlive the device; it keeps the state last passed on, so a caller who needs
 * its old state saves and restores it around the painting.
 */
#include "app/models/note-printing/PageDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QTextItem>

namespace pennwick {

class PageDevice::Engine final : public QPaintEngine {
public:
    // With every feature claimed, QPainter emulates none of them and leaves transforms, clips and
    // brushes for the target to handle.
    Engine(QPainter& target, const QRectF& page) : QPaintEngine(AllFeatures), target_(target), page_(page) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) {
            // Replaces the target's own transform instead of adding to it, so scaling and page
            // offset belong on the painter over this device. It goes before the clips, which the
            // target reads in its current transform.
            transform_ = state.transform();
            target_.setTransform(transform_);
        }
        if (dirty & DirtyPen)
            target_.setPen(state.pen());
        if (dirty & DirtyBrush)
            target_.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            target_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyFont)
            target_.setFont(state.font());
        if (dirty & DirtyBackground)
            target_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            target_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyClipPath)
            target_.setClipPath(state.clipPath(), state.clipOperation());
        if (dirty & DirtyClipRegion)
            target_.setClipRegion(state.clipRegion(), state.clipOperation());
        // After the clip path and region, because setting either turns clipping on again.
        if (dirty & DirtyClipEnabled)
            target_.setClipping(state.isClipEnabled());
        if (dirty & DirtyHints)
            target_.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            target_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            target_.setOpacity(state.opacity());
    }

    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        // A line lies wholly on one page, so its baseline tells which.
        const double baseline = transform_.map(p).y();
        // The bottom edge is excluded so that a baseline is drawn once: on pages 700 high, one at
        // 700 is skipped here and lands at 0 on the next page, shifted up by 700.
        if (baseline < page_.top() || baseline >= page_.bottom())
            return;
        target_.drawTextItem(p, textItem);
    }

    // Shapes get no page test; the clip alone trims them.
    void drawRects(const QRect* rects, int count) override { target_.drawRects(rects, count); }
    void drawRects(const QRectF* rects, int count) override { target_.drawRects(rects, count); }
    void drawLines(const QLine* lines, int count) override { target_.drawLines(lines, count); }
    void drawLines(const QLineF* lines, int count) override { target_.drawLines(lines, count); }
    void drawEllipse(const QRectF& r) override { target_.drawEllipse(r); }
    void drawEllipse(const QRect& r) override { target_.drawEllipse(r); }
    void drawPath(const QPainterPath& path) override { target_.drawPath(path); }
    void drawPoints(const QPointF* points, int count) override { target_.drawPoints(points, count); }
    void drawPoints(const QPoint* points, int count) override { target_.drawPoints(points, count); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override { polygon(points, count, mode); }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override { polygon(points, count, mode); }
    // A picture on another page would stand in this one's file too, clipped.
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        if (isOnPage(r))
            target_.drawPixmap(r, pm, sr);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override
    {
        if (isOnPage(r))
            target_.drawTiledPixmap(r, pixmap, s);
    }
    void drawImage(const QRectF& r, const QImage& pm, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        if (isOnPage(r))
            target_.drawImage(r, pm, sr, flags);
    }

private:
    // A picture across a page break passes on both pages, while one that merely touches the edge
    // does not.
    bool isOnPage(const QRectF& r) const { return transform_.mapRect(r).intersects(page_); }

    template <typename Point>
    void polygon(const Point* points, int count, PolygonDrawMode mode)
    {
        // A polyline stays open and unfilled. Convex polygons take the odd-even rule, which fills
        // them just as winding would.
        if (mode == PolylineMode)
            target_.drawPolyline(points, count);
        else
            target_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }

    QPainter& target_;
    QRectF page_;
    QTransform transform_;
};

PageDevice::PageDevice(QPainter& target, const QRectF& page)
    : target_(target), engine_(std::make_unique<Engine>(target, page))
{
}

PageDevice::~PageDevice() = default;

QPaintEngine* PageDevice::paintEngine() const
{
    return engine_.get();
}

// Answers for the target's device, so that text and sizes are resolved at its resolution.
int PageDevice::metric(PaintDeviceMetric metric) const
{
    const QPaintDevice& real = *target_.device();
    switch (metric) {
    case PdmWidth: return real.width();
    case PdmHeight: return real.height();
    case PdmWidthMM: return real.widthMM();
    case PdmHeightMM: return real.heightMM();
    case PdmNumColors: return real.colorCount();
    case PdmDepth: return real.depth();
    case PdmDpiX: return real.logicalDpiX();
    case PdmDpiY: return real.logicalDpiY();
    case PdmPhysicalDpiX: return real.physicalDpiX();
    case PdmPhysicalDpiY: return real.physicalDpiY();
    case PdmDevicePixelRatio: return real.devicePixelRatio();
    // Metrics are integers, so the fraction is kept by scaling: a ratio of 1.5 becomes 98304,
    // which is 1.5 times 65536.
    case PdmDevicePixelRatioScaled: return int(real.devicePixelRatioF() * devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

}  // namespace pennwick
