/*
 * Draws a grid of symbols, each at two sizes above its name, on cards of a fixed size. The names
 * are collected once in the constructor; sizeHint derives the number of rows from them and
 * paintEvent walks the same list, so the two agree on how many cells there are.
 */
#include "kit/gallery/SymbolSheet.h"

#include "kit/ui/Brand.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/symbols/Symbols.h"

#include <QPainter>

namespace pennwick::gallery {

namespace {
constexpr int kColumns = 6;
constexpr QSize kCell(150, 84);
constexpr int kSymbolMargin = 16;
} // namespace

SymbolSheet::SymbolSheet(QWidget* parent)
    : QWidget(parent)
    , names_(symbolNames())
{
    // Adds numbered circles as samples, among them one with two digits, which has to fit the same
    // circle.
    names_ << QStringLiteral("1.circle") << QStringLiteral("3.circle") << QStringLiteral("12.circle");
    setAutoFillBackground(true);
}

QSize SymbolSheet::sizeHint() const
{
    // Rounds up so that a partly filled last row still gets its height: 12 names give 17 / 6 = 2
    // rows, 13 give 18 / 6 = 3.
    const int rows = int((names_.size() + kColumns - 1) / kColumns);
    return {2 * kSymbolMargin + kColumns * kCell.width(), 2 * kSymbolMargin + rows * kCell.height()};
}

void SymbolSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QColor ink = palette().color(QPalette::WindowText);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(small);
    for (qsizetype i = 0; i < names_.size(); ++i) {
        // Fills row by row: i = 8 lands in column 2, row 1.
        const int col = int(i % kColumns), row = int(i / kColumns);
        const QRect cell(kSymbolMargin + col * kCell.width(), kSymbolMargin + row * kCell.height(), kCell.width(), kCell.height());
        painter.fillRect(cell.adjusted(2, 2, -2, -2), BrandPalette::cardFill(scheme));
        paintSymbol(painter, names_[i], QRectF(cell.center().x() - 34, cell.top() + 10, 40, 40), ink);
        paintSymbol(painter, names_[i], QRectF(cell.center().x() + 14, cell.top() + 22, 16, 16), ink);
        painter.setPen(BrandPalette::secondary(scheme));
        // The name starts 54 below the top, 4 under the large symbol, which ends at 50.
        painter.drawText(cell.adjusted(4, 54, -4, -4), Qt::AlignHCenter | Qt::AlignTop, names_[i]);
    }
}

} // namespace pennwick::gallery
