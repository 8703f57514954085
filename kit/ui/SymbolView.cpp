#include "kit/ui/SymbolView.h"

#include "kit/ui/Metrics.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pennwick {

SymbolView::SymbolView(QString name, QWidget* parent)
    : QWidget(parent)
    , name_(std::move(name))
{
    // Decorative: the text beside it says what it means.
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbolName(QString name)
{
    name_ = std::move(name);
    update();
}

void SymbolView::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

void SymbolView::setSymbolSize(std::optional<qreal> side)
{
    side_ = side;
    updateGeometry();
    update();
}

qreal SymbolView::side() const
{
    // A symbol sits in a line of text at about the size of the font's capitals plus
    // its descent, as the desktop's symbol fonts do.
    return side_.value_or(QFontMetricsF(font()).height() * 0.95);
}

void SymbolView::fitToFirstLine(const QFont& font)
{
    const int line = qCeil(QFontMetricsF(font).height());
    setFixedSize(int(CorvaloMetrics::symbolColumn), line);
    setSymbolSize(line * 0.95);
}

QSize SymbolView::sizeHint() const
{
    const int s = qCeil(side());
    return {s, s};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal s = std::min({side(), qreal(width()), qreal(height())});
    const QRectF box(QPointF(width() / 2.0 - s / 2, height() / 2.0 - s / 2), QSizeF(s, s));
    paintSymbol(painter, name_, box, color_.value_or(palette().color(QPalette::WindowText)));
}

} // namespace pennwick
