/*
 * Compares what a range or value change would draw with what the last paint recorded, and passes
 * the change to QScrollBar only when the two differ.
 */
#include "kit/ui/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace pennwick {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            option.sliderValue == option.minimum, option.sliderValue == option.maximum};
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // A style whose bars come and go shows them at a change of value.
    const bool mayKeep = (change == SliderRangeChange || change == SliderValueChange)
                         && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    // Before the first paint shown_ is empty, so nothing is held back.
    if (mayKeep && shown_ && look() == *shown_)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    // Recorded at the paint, not at the change, so several changes between two paints are still
    // compared with what was drawn.
    shown_ = look();
    QScrollBar::paintEvent(event);
}

}  // namespace pennwick
