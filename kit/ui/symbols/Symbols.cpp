#include "kit/ui/symbols/Symbols.h"

#include "kit/ui/symbols/StoredSymbols.h"
#include "kit/ui/symbols/SymbolDrawings.h"

#include <QPainter>

namespace pennwick {

QPainterPath symbolPath(QStringView name)
{
    // Drawing a symbol from its strokes unites and cuts paths, most of a millisecond
    // each: the fixed ones were drawn when the program was built.
    if (auto stored = storedSymbolPath(name))
        return *stored;
    return drawnSymbolPath(name);
}

void paintSymbol(QPainter& painter, QStringView name, const QRectF& rect, const QColor& color)
{
    const QPainterPath path = symbolPath(name);
    if (path.isEmpty() || rect.isEmpty())
        return;
    const qreal side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / kSymbolGrid, side / kSymbolGrid);
    painter.fillPath(path, color);
    painter.restore();
}

} // namespace pennwick
