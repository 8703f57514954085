/*
 * Shows a dimmed title and a wrapping value at opposite ends of a row. One accessible name joins
 * both texts, and the title is dimmed again on a palette change because its colour depends on the
 * scheme.
 */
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
    , title_(plainLabel(title))
    , value_(wrappingLabel(value))
{
    // Set on the row, so that a label without a font of its own inherits it.
    setFont(textStyleFont(TextStyle::title3, font()));
    value_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(title_, 0, Qt::AlignTop);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(value_, 0, Qt::AlignTop);
    setMinimumHeight(kMinimumHeight);
    // Title "Version" with value "2" gives the name "Version, 2".
    setAccessibleName(title + QStringLiteral(", ") + value);
    dimLabel(title_, colorScheme(this));
}

void PreferencesValueRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        dimLabel(title_, colorScheme(this));
    QWidget::changeEvent(event);
}

}  // namespace pennwick
