/*
 * Stacks views in a padded column over a rounded background, drawn as glass or as a plain card
 * fill. The scheme is read at paint time, so the card stores no colours.
 */
#include "kit/ui/PanelCard.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

PanelCard::PanelCard(int spacing, Fill fill, QWidget* parent)
    : QWidget(parent)
    , fill_(fill)
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelCard::addWidget(QWidget* view)
{
    // The layout is installed on the card, so adding the view also makes the card its parent.
    column_->addWidget(view);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    if (fill_ == Fill::glass)
        paintGlass(painter, QRectF(rect()), kCornerRadius, scheme);
    else
        fillRounded(painter, QRectF(rect()), kCornerRadius, BrandPalette::cardFill(scheme));
}

}  // namespace pennwick
