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

}  // namespace pennwick
