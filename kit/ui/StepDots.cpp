/*
 * Paints a row of equal dots from a step and a count fixed at construction, with the size hint and
 * the painting sharing the same spacing arithmetic.
 */
#include "kit/ui/StepDots.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/symbols/Symbols.h"

#include <QPainter>

#include <algorithm>

namespace pennwick {

StepDots::StepDots(CorvaloBrand brand, int step, int stepCount, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , step_(step)
    , count_(std::max(stepCount, 1))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StepDots::dotColor(int number) const
{
    const ColorScheme scheme = colorScheme(this);
    return number == step_ ? brand_.accent(scheme) : BrandPalette::faint(scheme);
}

QSize StepDots::sizeHint() const
{
    // There is one gap fewer than dots: three dots give 3 * 8 + 2 * 8 = 40 wide and 8 high.
    return {count_ * kDot + (count_ - 1) * kSpacing, kDot};
}

void StepDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal top = (height() - kDot) / 2.0;
    // Steps count from 1, so a step outside 1 to count_ leaves every dot faint.
    for (int number = 1; number <= count_; ++number) {
        painter.setBrush(dotColor(number));
        painter.drawEllipse(QRectF((number - 1) * (kDot + kSpacing), top, kDot, kDot));
    }
}

}  // namespace pennwick
