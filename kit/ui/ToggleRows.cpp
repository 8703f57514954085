/*
 * Builds rows around a switch made before the base row, then binds that switch to a caller's value
 * or a login item.
 */
#include "kit/ui/ToggleRows.h"

#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"

#include <QCoreApplication>

namespace pennwick {

namespace {
KitSwitch* namedSwitch(const QString& title)
{
    auto* toggle = new KitSwitch(KitSwitch::Size::regular);
    toggle->setAccessibleName(title);
    return toggle;
}
} // namespace

PreferencesToggleRow::PreferencesToggleRow(const QString& title, const std::optional<QString>& note, QWidget* parent)
    : PreferencesRow(title, note, true, namedSwitch(title), Arrangement::sideBySide, parent)
{
}

PreferencesToggleRow::PreferencesToggleRow(const QString& title, const std::optional<QString>& note,
                                           BoolBinding isOn, QWidget* parent)
    : PreferencesToggleRow(title, note, parent)
{
    // The delegated constructor has finished by now, so toggle() already has a switch to return.
    bindSwitch(toggle(), std::move(isOn));
}

KitSwitch* PreferencesToggleRow::toggle() const
{
    // The cast is unchecked and relies on the constructor having passed a KitSwitch as the row's
    // control.
    return static_cast<KitSwitch*>(control());
}

PreferencesLoginRow::PreferencesLoginRow(QWidget* parent)
    : PreferencesLoginRow(LoginItem::shared(), parent)
{
}

PreferencesLoginRow::PreferencesLoginRow(LoginItem& item, QWidget* parent)
    : PreferencesToggleRow(QCoreApplication::translate("Kit", "Open at Login"), std::nullopt, parent)
{
    bindSwitch(toggle(), item);
}

} // namespace pennwick
