/*
 * Builds a settings row whose control is a regular-size switch. The switch is made and named
 * before the base row is constructed, since the base takes it as an argument; the public
 * constructor then delegates to the protected one.
 */
#include "kit/ui/PreferencesToggleRow.h"

#include "kit/ui/KitSwitch.h"

namespace pennwick {

namespace {

KitSwitch* namedSwitch(const QString& title)
{
    auto* toggle = new KitSwitch(KitSwitch::Size::regular);
    toggle->setAccessibleName(title);
    return toggle;
}

}  // namespace

PreferencesToggleRow::PreferencesToggleRow(const QString& title, const std::optional<QString>& note, QWidget* parent)
    : PreferencesRow(title, note, true, namedSwitch(title), Arrangement::sideBySide, parent)
{
}

PreferencesToggleRow::PreferencesToggleRow(const QString& title, const std::optional<QString>& note,
                                           BoolBinding isOn, QWidget* parent)
    : PreferencesToggleRow(title, note, parent)
{
    // Binding waits for the delegated constructor, because toggle() reads the control the base row
    // has stored.
    bindSwitch(toggle(), std::move(isOn));
}

KitSwitch* PreferencesToggleRow::toggle() const
{
    // The cast relies on namedSwitch having made the control.
    return static_cast<KitSwitch*>(control());
}

}  // namespace pennwick
