#include "kit/ui/PaneRowButton.h"

#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesPane.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace pennwick {

PaneRowButton::PaneRowButton(PreferencesPane pane, CorvaloBrand brand, QWidget* parent)
    : QAbstractButton(parent)
    , m_pane(std::move(pane))
    , m_brand(std::move(brand))
{
    // Clicking selects without taking focus; Tab reaches the rows.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_pane.title);
    setFocusRing(this, FocusRingShape::rounded(kRingRadius));
}

void PaneRowButton::setSelected(bool selected)
{
    m_selected = selected;
    setCheckable(true);
    setChecked(selected); // read out as selected
    update();
}

QColor PaneRowButton::symbolColor() const
{
    if (m_pane.tint)
        return *m_pane.tint;
    return m_selected ? BrandPalette::primary(colorScheme(this)) : m_brand.accent(colorScheme(this));
}

QFont PaneRowButton::titleFont() const
{
    return kitFont(m_selected ? CorvaloFont::textSemibold : CorvaloFont::text, font());
}

QFont PaneRowButton::fittedTitleFont(int width) const
{
    QFont fitted = titleFont();
    const qreal natural = QFontMetricsF(fitted).horizontalAdvance(m_pane.title);
    if (natural > width && natural > 0) {
        const qreal scale = std::max(kMinimumTitleScale, width / natural);
        fitted.setPointSizeF(fitted.pointSizeF() * scale);
    }
    return fitted;
}

QSize PaneRowButton::sizeHint() const
{
    const int title = qCeil(QFontMetricsF(titleFont()).horizontalAdvance(m_pane.title));
    return {2 * kPadding + int(CorvaloMetrics::symbolColumn) + kSpacing + title, kHeight};
}

void PaneRowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor fill = m_brand.accent(colorScheme(this));
        fill.setAlphaF(float(kSelectedFillOpacity));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.fillPath(shape, fill);
    }
    const QFont font = titleFont();
    const qreal symbolSide = QFontMetricsF(font).height() * 0.95;
    const QRectF symbolBox(kPadding + (CorvaloMetrics::symbolColumn - symbolSide) / 2, (height() - symbolSide) / 2,
                           symbolSide, symbolSide);
    paintSymbol(painter, m_pane.symbol, symbolBox, symbolColor());

    const int textLeft = kPadding + int(CorvaloMetrics::symbolColumn) + kSpacing;
    const int textWidth = std::max(0, width() - textLeft - kPadding);
    const QFont fitted = fittedTitleFont(textWidth);
    painter.setFont(fitted);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetrics(fitted).elidedText(m_pane.title, Qt::ElideRight, textWidth);
    painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace pennwick
