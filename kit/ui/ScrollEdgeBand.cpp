/*
 * Paints a strip over the top of a scroll area and fades it with the scroll position. The scroll
 * bar's valueChanged signal drives follow, which flips scrolled_ and animates the opacity effect.
 * The band is in no layout, so an event filter on the area calls fit at each resize.
 */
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
    , area_(area)
    , effect_(new QGraphicsOpacityEffect(this))
    , fade_(new QPropertyAnimation(effect_, "opacity", this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    effect_->setOpacity(0);
    setGraphicsEffect(effect_);
    fade_->setDuration(kFadeMilliseconds);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    // The signal also comes at the end of a fade-in, so scrolled_ decides whether the band is
    // hidden.
    connect(fade_, &QPropertyAnimation::finished, this, [this] {
        if (!scrolled_)
            hide();
    });
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollEdgeBand::follow);
    area->installEventFilter(this);
    hide();
    fit();
    // Catches an area that is already scrolled when the band is made.
    follow();
}

double ScrollEdgeBand::shownOpacity() const
{
    return isVisible() ? effect_->opacity() : 0.0;
}

void ScrollEdgeBand::follow()
{
    const bool scrolled = area_->verticalScrollBar()->value() > 1;
    // Most scroll steps change nothing; returning here keeps them from restarting a running fade.
    if (scrolled == scrolled_)
        return;
    scrolled_ = scrolled;
    fade_->stop();
    const double target = scrolled ? 1.0 : 0.0;
    // Must be visible before the fade-in starts, and raised to lie above the area's other
    // children.
    if (scrolled) {
        fit();
        show();
        raise();
    }
    // Without a fade no finished signal comes, so the visibility is set here too.
    if (animationsOff(this) || !area_->isVisible()) {
        effect_->setOpacity(target);
        setVisible(scrolled);
        return;
    }
    // Starts from the opacity reached so far: a fade-in interrupted at 0.4 goes back from 0.4 to 0
    // without a jump.
    fade_->setStartValue(effect_->opacity());
    fade_->setEndValue(target);
    fade_->start();
}

void ScrollEdgeBand::fit()
{
    setGeometry(0, 0, area_->width(), kHeight);
}

bool ScrollEdgeBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_ && event->type() == QEvent::Resize)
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
