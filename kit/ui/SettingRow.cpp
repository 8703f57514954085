#include "kit/ui/SettingRow.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/OneLineLabel.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>

namespace pennwick {

SettingRow::SettingRow(const QString& title, const QString& symbol, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolView(symbol, this))
    , m_title(new OneLineLabel(title, this))
    , m_control(control)
{
    m_symbol->setFixedWidth(kSymbolColumn);
    m_symbol->setAccessibleName(QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // The title takes the free width, so the stack's spacing is the least gap it leaves.
    static_assert(kMinimumGap == kSpacing);
    if (m_control) {
        m_control->setParent(this);
        row->addWidget(m_control, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyScheme();
}

void SettingRow::setSymbolColor(std::optional<QColor> color)
{
    m_symbolColor = std::move(color);
    applyScheme();
}

void SettingRow::applyScheme()
{
    m_symbol->setColor(m_symbolColor.value_or(BrandPalette::secondary(colorScheme(this))));
}

void SettingRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
