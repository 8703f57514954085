/*
 * Shows a wrapping, dimmed paragraph with space only below it.
 */
#include "kit/ui/PreferencesNote.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

PreferencesNote::PreferencesNote(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(wrappingLabel(text))
{
    text_->setFont(textStyleFont(TextStyle::title3, font()));
    dimLabel(text_, colorScheme(this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBottomPadding);
    column->addWidget(text_);
}

void PreferencesNote::changeEvent(QEvent* event)
{
    // The dimmed colour is set explicitly in the label's palette, where it overrides what the
    // label inherits, so it must be set again when the scheme may have changed.
    if (event->type() == QEvent::PaletteChange)
        dimLabel(text_, colorScheme(this));
    QWidget::changeEvent(event);
}

}  // namespace pennwick
