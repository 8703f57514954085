#pragma once

// Settings rows whose control is a switch: one bound to a value of the caller's, and the
// "Open at Login" row bound to the kit's login item.

#include "kit/ui/BoolBinding.h"
#include "kit/ui/PreferencesRows.h"

#include <optional>

namespace pennwick {

class KitSwitch;
class LoginItem;

// The switch carries the title as its accessible name and the note as its hint, so
// assistive technologies meet one control instead of three pieces.
class PreferencesToggleRow : public PreferencesRow {
public:
    PreferencesToggleRow(const QString& title, const std::optional<QString>& note, BoolBinding isOn,
                         QWidget* parent = nullptr);

    KitSwitch* toggle() const;

protected:
    // For rows that bind the switch themselves.
    PreferencesToggleRow(const QString& title, const std::optional<QString>& note, QWidget* parent);
};

// Follows the shared login item unless given another; turning it on registers the
// application to start at login, and the switch then shows what the system reports.
class PreferencesLoginRow : public PreferencesToggleRow {
public:
    explicit PreferencesLoginRow(QWidget* parent = nullptr);
    explicit PreferencesLoginRow(LoginItem& item, QWidget* parent = nullptr);
};

} // namespace pennwick
