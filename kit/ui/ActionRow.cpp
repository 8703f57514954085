/*
 * Hands title, symbol and trailing view on to SettingRow, then sets the symbol's colour on the
 * finished row.
 */
#include "kit/ui/ActionRow.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/SettingRow.h"

namespace pennwick {

ActionRow::ActionRow(const QString& title, const QString& symbol, const QColor& color, QWidget* trailing,
                     QWidget* parent)
    : SettingRow(title, symbol, trailing, parent)
{
    setSymbolColor(color);
}

}  // namespace pennwick
