#include "kit/ui/PreferencesValueRow.h"

#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace pennwick {

PreferencesValueRow::PreferencesValueRow(const QString& title, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(title))
    , m_value(wrappingLabel(value))
{
    setFont(textStyleFont(TextStyle::title3, font()));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_title, 0, Qt::AlignTop);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_value, 0, Qt::AlignTop);
    setMinimumHeight(kMinimumHeight);
    setAccessibleName(title + QStringLiteral(", ") + value);
    dimLabel(m_title, colorScheme(this));
}

void PreferencesValueRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        dimLabel(m_title, colorScheme(this));
    QWidget::changeEvent(event);
}

}  // namespace pennwick
