/*
 * A toggle row bound to a login item; the constructor without an item delegates to the other with
 * the shared one, so the binding happens in one place.
 */
#include "kit/ui/PreferencesLoginRow.h"

#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PreferencesToggleRow.h"

#include <QCoreApplication>

namespace pennwick {

PreferencesLoginRow::PreferencesLoginRow(QWidget* parent)
    : PreferencesLoginRow(LoginItem::shared(), parent)
{
}

PreferencesLoginRow::PreferencesLoginRow(LoginItem& item, QWidget* parent)
    : PreferencesToggleRow(QCoreApplication::translate("Kit", "Open at Login"), std::nullopt, parent)
{
    bindSwitch(toggle(), item);
}

}  // namespace pennwick
