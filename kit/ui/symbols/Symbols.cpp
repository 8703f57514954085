#include "kit/ui/symbols/Symbols.h"

#include "kit/ui/symbols/StoredSymbols.h"
#include "kit/ui/symbols/SymbolDrawings.h"

#include <QPainter>

#include <cmath>

namespace pennwick {

QPainterPath symbolPath(QStringView name)
{
    // Drawing a symbol from its strokes unites and cuts paths, most of a millisecond
    // each: the fixed ones were drawn when the program was built.
    if (auto stored = storedSymbolPath(name))
        return *stored;
    return drawnSymbolPath(name);
}

namespace {

// Qt blends a fill of more than about a hundred runs of pixels in parts on its worker
// threads and waits for them: at launch, with those threads busy or not yet started,
// the 40-pixel symbol of an empty pane held the first picture for milliseconds. A large
// symbol is filled in bands of a few pixel rows, each a fill of its own that is blended
// on this thread; a band keeps only its rows of the whole fill, so the pixels are the
// same. A symbol up to 32 pixels tall, as a toolbar button or a line of text shows them,
// stays under that limit and fills at once.
constexpr int kBandRows = 8;
constexpr int kBandedFrom = 35;  // pixel rows, with a row of margin above and below

bool whollyOnPixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy());
}

}  // namespace

void paintSymbol(QPainter& painter, QStringView name, const QRectF& rect, const QColor& color)
{
    const QPainterPath path = symbolPath(name);
    if (path.isEmpty() || rect.isEmpty())
        return;
    const qreal side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform outer = painter.worldTransform();
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / kSymbolGrid, side / kSymbolGrid);
    const QTransform inner = painter.worldTransform();
    // Bands are cut on whole pixels of the device; under any other transform the
    // symbol is filled at once.
    const QRect pixels = inner.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!whollyOnPixels(outer) || pixels.height() < kBandedFrom) {
        painter.fillPath(path, color);
        painter.restore();
        return;
    }
    const QPoint origin(int(outer.dx()), int(outer.dy()));
    for (int top = pixels.top(); top <= pixels.bottom(); top += kBandRows) {
        painter.save();
        painter.setWorldTransform(outer);
        painter.setClipRect(QRect(pixels.left(), top, pixels.width(), kBandRows).translated(-origin),
                            Qt::IntersectClip);
        painter.setWorldTransform(inner);
        painter.fillPath(path, color);
        painter.restore();
    }
    painter.restore();
}

} // namespace pennwick
