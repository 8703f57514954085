#pragma once

// Our own line symbols, looked up by the names the views use ("network.slash",
// "checkmark.circle", "3.circle", ...). Each is drawn in a 20-unit box and scaled to
// the rectangle it is given. A name we do not know draws nothing.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QStringView>

class QPainter;

namespace pennwick {

// The side of the square every symbol is designed in.
inline constexpr qreal kSymbolGrid = 20.0;

bool hasSymbol(QStringView name);

// Every fixed name, in a stable order; numbered circles ("N.circle") are one family
// not listed here.
QStringList symbolNames();

// The symbol's filled outline in the 20-unit box; empty for an unknown name.
QPainterPath symbolPath(QStringView name);

// Fills the symbol, scaled uniformly and centred in `rect`.
void paintSymbol(QPainter& painter, QStringView name, const QRectF& rect, const QColor& color);

} // namespace pennwick
