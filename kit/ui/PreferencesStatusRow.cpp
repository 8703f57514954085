#include "kit/ui/PreferencesStatusRow.h"

#include "kit/ui/Brand.h"
#include "kit/ui/ControlRows.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

PreferencesStatusRow::PreferencesStatusRow(PreferencesStatus status, const QString& title,
                                           const std::optional<QString>& detail, QWidget* action, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_symbol(new SymbolView(statusSymbol(status)))
    , m_title(wrappingLabel(title))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title->setFont(kitFont(detail ? CorvaloFont::supportSemibold : CorvaloFont::support, font()));
    column->addWidget(m_title);
    if (detail) {
        m_detail = wrappingLabel(*detail);
        m_detail->setFont(textStyleFont(TextStyle::title3, font()));
        column->addWidget(m_detail);
    }
    if (action) {
        m_action = action;
        m_action->setFont(kitFont(CorvaloFont::support, font()));
        setFocusRing(m_action, FocusRingShape::capsule());
        column->addSpacing(kActionGap);
        column->addWidget(m_action, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    applyScheme();
}

void PreferencesStatusRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_symbol->setColor(statusSymbolColor(m_status, scheme, palette().color(QPalette::Highlight)));
    m_symbol->fitToFirstLine(m_title->font());
    if (m_detail)
        dimLabel(m_detail, scheme);
}

void PreferencesStatusRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
