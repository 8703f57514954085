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

PreferencesGroup::PreferencesGroup(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(title))
    , m_card(new GroupCard)
    , m_rows(new QVBoxLayout(m_card))
{
    QFont heading = textStyleFont(TextStyle::title2, font());
    heading.setWeight(QFont::DemiBold);
    m_title->setFont(heading);
    setAccessibleRole(m_title, AccessibleRole::heading);

    m_rows->setContentsMargins(kCardHorizontalPadding, kCardVerticalPadding, kCardHorizontalPadding,
                               kCardVerticalPadding);
    m_rows->setSpacing(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(m_title);
    column->addWidget(m_card);
}

void PreferencesGroup::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

}  // namespace pennwick
