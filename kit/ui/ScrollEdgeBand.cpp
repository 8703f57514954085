#include "kit/ui/ScrollEdgeBand.h"

#include "kit/ui/Brand.h"
#include "kit/ui/ColorScheme.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyle>

namespace pennwick {

namespace {
constexpr int kFadeMilliseconds = 150;
// The bar colour lets a trace of the content beneath show through, as a title bar does.
constexpr double kBarOpacity = 0.94;
} // namespace

bool animationsOff(const QWidget* widget)
{
    return widget->style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, widget) <= 0;
}

ScrollEdgeBand::ScrollEdgeBand(QAbstractScrollArea* area)
    : QWidget(area)
    , m_area(area)
    , m_effect(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_effect, "opacity", this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    m_effect->setOpacity(0);
    setGraphicsEffect(m_effect);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (!m_scrolled)
            hide();
    });
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollEdgeBand::follow);
    area->installEventFilter(this);
    hide();
    fit();
    follow();
}

double ScrollEdgeBand::shownOpacity() const
{
    return isVisible() ? m_effect->opacity() : 0.0;
}

void ScrollEdgeBand::follow()
{
    const bool scrolled = m_area->verticalScrollBar()->value() > 1;
    if (scrolled == m_scrolled)
        return;
    m_scrolled = scrolled;
    m_fade->stop();
    const double target = scrolled ? 1.0 : 0.0;
    if (scrolled) {
        fit();
        show();
        raise();
    }
    if (animationsOff(this) || !m_area->isVisible()) {
        m_effect->setOpacity(target);
        setVisible(scrolled);
        return;
    }
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(target);
    m_fade->start();
}

void ScrollEdgeBand::fit()
{
    setGeometry(0, 0, m_area->width(), kHeight);
}

bool ScrollEdgeBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(watched, event);
}

void ScrollEdgeBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor bar = palette().color(QPalette::Window);
    bar.setAlphaF(float(kBarOpacity));
    painter.fillRect(rect(), bar);
    painter.fillRect(QRect(0, height() - 1, width(), 1), BrandPalette::faint(colorScheme(this)));
}

} // namespace pennwick
