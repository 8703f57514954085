/*
 * Works out the size and colours of a capsule-shaped push button and paints it. height() combines
 * the font, the Size and a caller-set floor, and sizeHint() builds on it. With a Fixed policy that
 * hint is the size a layout gives the button, so whatever alters it must call updateGeometry().
 * Colours are looked up afresh at each paint, through fill(), labelColor() and the widget's
 * scheme, so changes to them need only a repaint.
 */
#include "kit/ui/CapsuleButton.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/PlainText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace pennwick {

namespace {
int horizontalPadding(CapsuleButton::Size size)
{
    switch (size) {
    case CapsuleButton::Size::small: return 10;
    case CapsuleButton::Size::large: return 14;
    case CapsuleButton::Size::extraLarge: return 18;
    }
    return 14;
}

int leastHeight(CapsuleButton::Size size)
{
    switch (size) {
    case CapsuleButton::Size::small: return 22;
    case CapsuleButton::Size::large: return 28;
    case CapsuleButton::Size::extraLarge: return 36;
    }
    return 28;
}
} // namespace

CapsuleButton::CapsuleButton(const QString& text, Look look, Size size, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent)
    , look_(look)
    , size_(size)
    , tint_(tint)
{
    // The label goes through actionText() for display, while the accessible name keeps the text
    // exactly as the caller gave it.
    setText(actionText(text));
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRing(this, FocusRingShape::capsule());
}

void CapsuleButton::setMinimumLabelHeight(int height)
{
    minimumLabelHeight_ = height;
    updateGeometry();
}

int CapsuleButton::height() const
{
    // A small button with a 15-pixel font gets max(22, 15 + 4) = 22. With a label floor of 24 it
    // gets 28.
    const int label = std::max(fontMetrics().height(), minimumLabelHeight_);
    return std::max(leastHeight(size_), label + (size_ == Size::small ? 4 : 8));
}

QSize CapsuleButton::sizeHint() const
{
    // An escaped "&&" is drawn as a single ampersand, so it is measured as one; otherwise the
    // button would come out too wide.
    const int textWidth = fontMetrics().horizontalAdvance(text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    const int h = height();
    // Never narrower than twice the height, so a short label still gives a capsule and not a
    // circle: small, 22 high with 10 pixels of text, gives max(30, 44) = 44.
    return {std::max(textWidth + 2 * horizontalPadding(size_), h * 2), h};
}

QColor CapsuleButton::fill() const
{
    return withOpacity(tint_, isEnabled() ? 1.0 : 0.5);
}

QColor CapsuleButton::labelColor() const
{
    if (look_ == Look::prominent)
        return contrastColor(tint_);
    return BrandPalette::primary(colorScheme(this));
}

void CapsuleButton::changeEvent(QEvent* event)
{
    // A font change alters the metrics behind sizeHint(); enabling and palette changes touch only
    // colours.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // The half-pixel inset leaves room for the antialiased edge inside the widget, and a radius of
    // half the height makes the ends semicircles.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = frame.height() / 2;
    if (look_ == Look::prominent) {
        fillRounded(painter, frame, radius, fill());
    } else {
        fillRounded(painter, frame, radius, BrandPalette::faint(scheme));
        strokeRoundedInside(painter, frame, radius, withOpacity(BrandPalette::primary(scheme), 0.12));
    }
    if (isDown())
        fillRounded(painter, frame, radius, withOpacity(BrandPalette::primary(scheme), 0.12));
    QColor label = labelColor();
    // A prominent button already shows its disabled state through fill(), so only the bordered
    // label is faded here.
    if (!isEnabled() && look_ == Look::bordered)
        label = withOpacity(label, 0.4);
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

bool isDefaultActionKey(const QKeyEvent* event)
{
    // Qt reports the keypad's Enter with KeypadModifier set, so that bit is masked out first.
    // Shift+Return still fails the test.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace pennwick
