#include "kit/ui/FocusRingOverlay.h"

#include "kit/ui/KeyboardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace pennwick {

FocusRingOverlay::FocusRingOverlay(QWidget* host)
    : QWidget(host)
    , m_host(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void FocusRingOverlay::focusMoved(QWidget* now)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = now && m_host->isAncestorOf(now) ? now : nullptr;
    if (m_watched)
        m_watched->installEventFilter(this);
    update();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched) {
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
    QWidget* control = m_watched;
    if (!control || !control->isVisible() || !control->hasFocus() || !keyboardUsed(control)
        || !focusRingOf(control))
        return {};
    return QRectF(control->mapTo(m_host, QPoint(0, 0)), QSizeF(control->size()));
}

void FocusRingOverlay::paintEvent(QPaintEvent*)
{
    const QRectF bounds = ringedControlBounds();
    if (bounds.isEmpty())
        return;
    QPainter painter(this);
    painter.translate(-QPointF(pos()));
    paintFocusRing(painter, bounds, *focusRingOf(m_watched), colorScheme(m_host));
}

} // namespace pennwick
