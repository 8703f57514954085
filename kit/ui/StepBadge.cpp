/*
 * Paints a check or a numbered disc, as fixed at construction, and looks its colours up at each
 * paint so that a repaint is enough after a scheme change.
 */
#include "kit/ui/StepBadge.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/symbols/Symbols.h"

#include <QPainter>

namespace pennwick {

StepBadge::StepBadge(CorvaloBrand brand, int step, bool isDone, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , step_(step)
    , isDone_(isDone)
{
    setFixedSize(kSide, kSide);
    setFont(textStyleFont(TextStyle::title3, font(), QFont::DemiBold));
}

void StepBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    if (isDone_) {
        paintSymbol(painter, u"checkmark.circle.fill", QRectF(rect()), PrivacyGreen::color(scheme));
        // Without this return the disc would cover the check.
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(brand_.accent(scheme), 0.25));
    painter.drawEllipse(QRectF(rect()));
    // The disc was drawn with no pen to avoid an outline; text needs one.
    painter.setPen(BrandPalette::primary(scheme));
    painter.drawText(rect(), Qt::AlignCenter, number());
}

}  // namespace pennwick
