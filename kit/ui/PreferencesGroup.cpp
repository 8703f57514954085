/*
 * Stacks a heading label over a rounded card and puts the rows it is given into the card's own
 * layout. The card looks up its fill from the colour scheme at each paint, so no colour is stored
 * that a scheme change would leave stale.
 */
#include "kit/ui/PreferencesGroup.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pennwick {

namespace {

class GroupCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), PreferencesGroup::kCardRadius, PreferencesGroup::kCardRadius);
        painter.fillPath(card, BrandPalette::cardFill(colorScheme(this)));
    }
};

}  // namespace

// The label and the card start without a parent; adding them to the column below makes this group
// their owner. rows_ is built on card_, so card_ has to stay declared before it.
PreferencesGroup::PreferencesGroup(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(plainLabel(title))
    , card_(new GroupCard)
    , rows_(new QVBoxLayout(card_))
{
    QFont heading = textStyleFont(TextStyle::title2, font());
    heading.setWeight(QFont::DemiBold);
    title_->setFont(heading);
    setAccessibleRole(title_, AccessibleRole::heading);

    rows_->setContentsMargins(kCardHorizontalPadding, kCardVerticalPadding, kCardHorizontalPadding,
                               kCardVerticalPadding);
    rows_->setSpacing(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(title_);
    column->addWidget(card_);
}

void PreferencesGroup::addRow(QWidget* row)
{
    // The layout sits on card_, so the row becomes a child of the card, not of the group.
    rows_->addWidget(row);
}

}  // namespace pennwick
