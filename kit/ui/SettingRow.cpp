/*
 * Lays out a symbol, a title that takes the free width and an optional control. The symbol is
 * coloured in applyScheme alone, which runs at construction, after setSymbolColor and on a palette
 * change. A colour set by a subclass therefore outlasts a scheme change, and setting none brings
 * the secondary colour back.
 */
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
    , symbol_(new SymbolView(symbol, this))
    , title_(new OneLineLabel(title, this))
    , control_(control)
{
    // The fixed width makes titles start at the same place in rows whose symbols differ in width.
    symbol_->setFixedWidth(kSymbolColumn);
    symbol_->setAccessibleName(QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    // The title takes the free width, so the stack's spacing is the least gap it leaves.
    static_assert(kMinimumGap == kSpacing);
    // A null control is allowed: the title then reaches the trailing edge and control() returns
    // null.
    if (control_) {
        control_->setParent(this);
        row->addWidget(control_, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyScheme();
}

void SettingRow::setSymbolColor(std::optional<QColor> color)
{
    symbolColor_ = std::move(color);
    applyScheme();
}

void SettingRow::applyScheme()
{
    symbol_->setColor(symbolColor_.value_or(BrandPalette::secondary(colorScheme(this))));
}

void SettingRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
