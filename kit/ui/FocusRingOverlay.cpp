/*
 * Draws a ring around the focused control of a host page. When the application's focus changes, an
 * event filter moves to the newly focused widget inside the host, and it asks for a repaint when
 * that widget moves, resizes, shows or hides. Whether a ring is due is decided while painting,
 * from the widget's state and its ring properties.
 */
#include "kit/ui/FocusRingOverlay.h"

#include "kit/ui/KeyboardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace pennwick {

FocusRingOverlay::FocusRingOverlay(QWidget* host)
    : QWidget(host)
    , host_(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void FocusRingOverlay::focusMoved(QWidget* now)
{
    if (watched_)
        watched_->removeEventFilter(this);
    // The host is not its own ancestor, so focus on the host itself or outside it watches nothing.
    watched_ = now && host_->isAncestorOf(now) ? now : nullptr;
    if (watched_)
        watched_->installEventFilter(this);
    update();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
        }
    }
    return false;
}

QRectF FocusRingOverlay::ringedControlBounds() const
{
    QWidget* control = watched_;
    if (!control || !control->isVisible() || !control->hasFocus() || !keyboardUsed(control)
        || !focusRingOf(control))
        return {};
    return QRectF(control->mapTo(host_, QPoint(0, 0)), QSizeF(control->size()));
}

void FocusRingOverlay::paintEvent(QPaintEvent*)
{
    const QRectF bounds = ringedControlBounds();
    if (bounds.isEmpty())
        return;
    QPainter painter(this);
    // The bounds are in host coordinates: with the overlay at (10, 20), a control at (30, 50) is
    // drawn at (20, 30).
    painter.translate(-QPointF(pos()));
    paintFocusRing(painter, bounds, *focusRingOf(watched_), colorScheme(host_));
}

} // namespace pennwick
