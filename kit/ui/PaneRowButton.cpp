/*
 * Draws a selectable pane row and picks its colours and font from the selection, the pane's own
 * tint and the brand. The selected_ flag drives the painting, while the button's checked state
 * mirrors it for assistive technologies. Painting starts from the full-size title font, shrinks it
 * to the room left, and elides what still does not fit.
 */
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
    , pane_(std::move(pane))
    , brand_(std::move(brand))
{
    // Clicking selects without taking focus; Tab reaches the rows.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(pane_.title);
    setFocusRing(this, FocusRingShape::rounded(kRingRadius));
}

void PaneRowButton::setSelected(bool selected)
{
    selected_ = selected;
    // QAbstractButton ignores setChecked() on a button that is not checkable, so this must come
    // first.
    setCheckable(true);
    setChecked(selected); // read out as selected
    update();
}

QColor PaneRowButton::symbolColor() const
{
    // A pane's own tint wins whether or not the row is selected. Without one, the symbol goes from
    // accent to primary on selection, since the row behind it is then filled with the accent.
    if (pane_.tint)
        return *pane_.tint;
    return selected_ ? BrandPalette::primary(colorScheme(this)) : brand_.accent(colorScheme(this));
}

QFont PaneRowButton::titleFont() const
{
    return kitFont(selected_ ? CorvaloFont::textSemibold : CorvaloFont::text, font());
}

QFont PaneRowButton::fittedTitleFont(int width) const
{
    QFont fitted = titleFont();
    const qreal natural = QFontMetricsF(fitted).horizontalAdvance(pane_.title);
    if (natural > width && natural > 0) {
        // A 200-wide title in 180 scales by 0.9. In 100 the ratio 0.5 is raised to 0.8, which
        // leaves the title about 160 wide, still too long, and paintEvent() elides it.
        const qreal scale = std::max(kMinimumTitleScale, width / natural);
        fitted.setPointSizeF(fitted.pointSizeF() * scale);
    }
    return fitted;
}

QSize PaneRowButton::sizeHint() const
{
    // Measured at full size, not shrunk, and rounded up so that a fractional width does not cost
    // the last letters.
    const int title = qCeil(QFontMetricsF(titleFont()).horizontalAdvance(pane_.title));
    return {2 * kPadding + int(CorvaloMetrics::symbolColumn) + kSpacing + title, kHeight};
}

void PaneRowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        QColor fill = brand_.accent(colorScheme(this));
        fill.setAlphaF(float(kSelectedFillOpacity));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.fillPath(shape, fill);
    }
    const QFont font = titleFont();
    // Sized from the unshrunk font, so the symbol stays the same when a narrow row makes the title
    // smaller.
    const qreal symbolSide = QFontMetricsF(font).height() * 0.95;
    const QRectF symbolBox(kPadding + (CorvaloMetrics::symbolColumn - symbolSide) / 2, (height() - symbolSide) / 2,
                           symbolSide, symbolSide);
    paintSymbol(painter, pane_.symbol, symbolBox, symbolColor());

    const int textLeft = kPadding + int(CorvaloMetrics::symbolColumn) + kSpacing;
    // A row narrower than its paddings and symbol column would give a negative width, so it stops
    // at 0.
    const int textWidth = std::max(0, width() - textLeft - kPadding);
    const QFont fitted = fittedTitleFont(textWidth);
    painter.setFont(fitted);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetrics(fitted).elidedText(pane_.title, Qt::ElideRight, textWidth);
    painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace pennwick
