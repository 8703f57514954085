#include "kit/ui/PanelCard.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pennwick {

PanelCard::PanelCard(int spacing, Fill fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(spacing);
    m_column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelCard::addWidget(QWidget* view)
{
    m_column->addWidget(view);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    if (m_fill == Fill::glass)
        paintGlass(painter, QRectF(rect()), kCornerRadius, scheme);
    else
        fillRounded(painter, QRectF(rect()), kCornerRadius, BrandPalette::cardFill(scheme));
}

}  // namespace pennwick
