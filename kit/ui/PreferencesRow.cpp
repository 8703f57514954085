#include "kit/ui/PreferencesRow.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Keeps the label's text out of assistive technologies when its row's control says it.
void hideFromAccessibility(QLabel* label)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(QString());
    label->setProperty("accessibilityHidden", true);
}

}  // namespace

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

}  // namespace pennwick
