/*
 * Paints an on/off switch and ties checkable buttons to outside values. The button's checked state
 * is what gets painted; a binding copies the value into it with signals blocked, and a flip by the
 * user travels back through the toggled signal to the setter.
 */
#include "kit/ui/KitSwitch.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/LoginItem.h"

#include <QPainter>

namespace pennwick {

KitSwitch::KitSwitch(Size size, QWidget* parent)
    : QAbstractButton(parent)
    , size_(size)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRing(this, FocusRingShape::capsule());
}

QColor KitSwitch::tint() const
{
    return tint_.value_or(palette().color(QPalette::Highlight));
}

void KitSwitch::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

QSize KitSwitch::sizeHint() const
{
    return size_ == Size::small ? QSize(32, 18) : QSize(40, 22);
}

QRectF KitSwitch::track() const
{
    const QSizeF trackSize = sizeHint();
    // Centres the track when a layout gives the widget more room than its size hint.
    return QRectF(QPointF(0, 0), trackSize).translated((width() - trackSize.width()) / 2,
                                                       (height() - trackSize.height()) / 2);
}

void KitSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QRectF frame = track();
    const qreal radius = frame.height() / 2;
    const QColor off = scheme == ColorScheme::dark ? QColor(255, 255, 255, 56) : QColor(0, 0, 0, 40);
    fillRounded(painter, frame, radius, isChecked() ? tint() : off);
    const qreal inset = 2;
    const qreal knob = frame.height() - 2 * inset;
    // In the regular size of 40 by 22 the knob is 18 wide, so it starts at x = 2 when off and at
    // 40 - 2 - 18 = 20 when on.
    const qreal x = isChecked() ? frame.right() - inset - knob : frame.left() + inset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(x, frame.top() + inset, knob, knob));
    // Fades the finished switch by laying the window colour over it at half strength.
    if (!isEnabled())
        fillRounded(painter, frame, radius, withOpacity(palette().color(QPalette::Window), 0.5));
}

void bindSwitch(QAbstractButton* toggle, BoolBinding binding)
{
    auto show = [toggle, get = binding.get] {
        // Without the blocker, showing a value would emit toggled and be written back as if the
        // user had flipped the switch.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(get ? get() : false);
    };
    show();
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [set = std::move(binding.set), show](bool on) {
        if (set)
            set(on);
        show();
    });
}

void bindSwitch(QAbstractButton* toggle, LoginItem& item)
{
    // The item is held by reference and must outlive the button.
    bindSwitch(toggle, BoolBinding{[&item] { return item.opensAtLogin(); }, [&item](bool on) { item.setOpensAtLogin(on); }});
    // Covers changes made elsewhere. A failed write leaves the item unchanged and emits nothing
    // here, so it is the read-back after the write that returns the switch.
    QObject::connect(&item, &LoginItem::enabledChanged, toggle, [toggle](bool on) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    });
}

} // namespace pennwick
