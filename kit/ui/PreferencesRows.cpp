#include "kit/ui/PreferencesRows.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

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

// Keeps the label's text out of assistive technologies when its row's control says it.
void hideFromAccessibility(QLabel* label)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(QString());
    label->setProperty("accessibilityHidden", true);
}

} // namespace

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

PreferencesRow::PreferencesRow(const QString& title, const std::optional<QString>& note, bool controlIsNamed,
                               QWidget* control, Arrangement arrangement, QWidget* parent)
    : QWidget(parent)
    , m_title(wrappingLabel(title))
    , m_control(control)
{
    const QFont rowFont = textStyleFont(TextStyle::title3, font());
    auto* labels = new QVBoxLayout;
    labels->setSpacing(kLabelSpacing);
    m_title->setFont(rowFont);
    labels->addWidget(m_title);
    if (note) {
        m_note = wrappingLabel(*note);
        m_note->setFont(rowFont);
        dimLabel(m_note, colorScheme(this));
        labels->addWidget(m_note);
    }
    if (controlIsNamed) {
        hideFromAccessibility(m_title);
        if (m_note)
            hideFromAccessibility(m_note);
    }
    m_control->setAccessibleDescription(controlIsNamed && note ? *note : QString());

    m_control->setFont(kitFont(CorvaloFont::support, m_control->font()));
    m_control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    const int padding = note ? kPaddingWithNote : kPadding;
    QBoxLayout* arranged = nullptr;
    if (arrangement == Arrangement::stacked) {
        arranged = new QVBoxLayout(this);
        arranged->setSpacing(kStackedSpacing);
        arranged->addLayout(labels);
        arranged->addWidget(m_control, 0, Qt::AlignRight);
    } else {
        arranged = new QHBoxLayout(this);
        arranged->setSpacing(kSpacing);
        arranged->addLayout(labels, 1);
        arranged->addWidget(m_control, 0, Qt::AlignVCenter);
    }
    arranged->setContentsMargins(0, padding, 0, padding);
    setMinimumHeight(kMinimumHeight);
}

void PreferencesRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_note)
        dimLabel(m_note, colorScheme(this));
    QWidget::changeEvent(event);
}

PreferencesNote::PreferencesNote(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(wrappingLabel(text))
{
    m_text->setFont(textStyleFont(TextStyle::title3, font()));
    dimLabel(m_text, colorScheme(this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBottomPadding);
    column->addWidget(m_text);
}

void PreferencesNote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        dimLabel(m_text, colorScheme(this));
    QWidget::changeEvent(event);
}

PreferencesGap::PreferencesGap(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void applyPreferencesMenuStyle(QAbstractButton* button)
{
    button->setFont(kitFont(CorvaloFont::support, button->font()));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRing(button, FocusRingShape::capsule());
    setAccessibleRole(button, AccessibleRole::popUpChoice);
}

} // namespace pennwick
