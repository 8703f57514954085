/*
 * Paints and drives a round icon button without using the platform's button style. Event handlers
 * record hover and request a repaint, and painting then combines that state with the scheme's
 * colours. Clicks go to one callback and focus changes to another, which also hears false when the
 * button is hidden.
 */
#include "kit/ui/PanelFooterButton.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PanelFooter.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/symbols/Symbols.h"

#include <QEvent>
#include <QPainter>

namespace pennwick {

PanelFooterButton::PanelFooterButton(const QString& title, const QString& symbol, bool showsDot,
                                     const QColor& dotColor, std::function<void()> action,
                                     std::function<void(bool)> focusChanged, QWidget* parent)
    : QAbstractButton(parent)
    , title_(title)
    , symbol_(symbol)
    , showsDot_(showsDot)
    , dotColor_(dotColor)
    , focusChanged_(std::move(focusChanged))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(title);
    setAccessibleName(title);
    setFixedSize(kSide, kSide);
    // An empty action gets no connection, since calling an empty std::function would throw.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void PanelFooterButton::setDotColor(const QColor& color)
{
    dotColor_ = color;
    update();
}

bool PanelFooterButton::hitButton(const QPoint& pos) const
{
    // Only the drawn circle takes clicks. With a side of 32 the centre is (16, 16) and the limit
    // is 256: a press at (2, 2) gives 196 + 196 = 392 and misses.
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= kSide * kSide / 4.0;
}

bool PanelFooterButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        isHovered_ = event->type() == QEvent::Enter;
        update();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (focusChanged_)
            focusChanged_(event->type() == QEvent::FocusIn);
        update();
        break;
    default: break;
    }
    return QAbstractButton::event(event);
}

void PanelFooterButton::hideEvent(QHideEvent* event)
{
    // Sent whether or not the button had focus, so the listener must accept false without an
    // earlier true.
    if (focusChanged_)
        focusChanged_(false);
    QAbstractButton::hideEvent(event);
}

void PanelFooterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QRectF frame(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(isHovered_ || isDown() ? BrandPalette::faint(scheme) : BrandPalette::cardFill(scheme));
    painter.drawEllipse(frame);
    if (hasFocus())
        strokeRoundedInside(painter, frame, kSide / 2.0, BrandPalette::focusRing(scheme));
    // The symbol scales with the text style: a font height of 20 gives a side of 17.
    const qreal side = QFontMetricsF(textStyleFont(TextStyle::title3, font())).height() * 0.85;
    const QRectF symbol(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    paintSymbol(painter, symbol_, symbol, BrandPalette::primary(scheme));
    if (showsDot_) {
        painter.setBrush(dotColor_);
        // The dot's box touches the top right corner: from x = 24 to 32 in a 32-wide button.
        painter.drawEllipse(QRectF(frame.right() - kDot, frame.top(), kDot, kDot));
    }
}

}  // namespace pennwick
