#include "kit/ui/FocusFrame.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace pennwick {

FocusFrame::FocusFrame(QWidget* control, qreal cornerRadius)
    : QWidget(control), control_(control), radius_(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    hide();
    control->installEventFilter(this);
}

void FocusFrame::set(bool on)
{
    on_ = on;
    setVisible(on);
    if (on) {
        setGeometry(control_->rect());
        raise();
    }
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Coming back from the background or from a menu keeps what was shown before.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            set(on_);
        else
            set(reason != Qt::MouseFocusReason);
        break;
    }
    case QEvent::FocusOut:
        // The window going to the background, or a menu of the control opening, takes
        // the focus for a while; the ring stays for when it comes back.
        if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            set(false);
        break;
    case QEvent::MouseButtonPress:
        set(false);
        break;
    case QEvent::Resize:
        setGeometry(control_->rect());
        break;
    case QEvent::ChildAdded:
        if (on_)
            raise();
        break;
    default:
        break;
    }
    return false;
}

void FocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal width = 2;
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(ring, radius_, radius_);
}

}  // namespace pennwick
