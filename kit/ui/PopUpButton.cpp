#include "kit/ui/PopUpButton.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace pennwick {

QSize PopUpButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return roomy(*this, option, QPushButton::sizeHint());
}

QSize PopUpButton::roomy(const QPushButton& button, QStyleOptionButton option, QSize styled)
{
    // The style gives the label only its button margin, a few pixels short of the arrow.
    constexpr int labelPadding = 6;
    option.rect = QRect(QPoint(0, 0), styled);
    QStyle* style = button.style();
    const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    const int room = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() - arrow;
    // Rounded up with a pixel to spare, so the label never elides at its own width.
    const int label = int(std::ceil(QFontMetricsF(button.font()).horizontalAdvance(button.text()))) + 1;
    styled.rwidth() += std::max(0, label + 2 * labelPadding - room);
    return styled;
}

}  // namespace pennwick
