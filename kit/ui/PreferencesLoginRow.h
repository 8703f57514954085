#pragma once

#include "kit/ui/LoginItem.h"
#include "kit/ui/PreferencesToggleRow.h"

namespace pennwick {

class LoginItem;

// Follows the shared login item unless given another; turning it on registers the
// application to start at login, and the switch then shows what the system reports.
class PreferencesLoginRow : public PreferencesToggleRow {
public:
    explicit PreferencesLoginRow(QWidget* parent = nullptr);
    explicit PreferencesLoginRow(LoginItem& item, QWidget* parent = nullptr);
};

}  // namespace pennwick
