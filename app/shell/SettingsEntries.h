#pragma once

#include "platform/defaults/SettingsFileCheck.h"

#include <QString>
#include <QWidget>

#include <optional>

class QMessageBox;

namespace pennwick {

// Every entry the program keeps in its settings file, with the type it writes there.
SettingsEntryTypes settingsEntryTypes();

// Tells the user that the settings file could not be used and where it went; shown once,
// by the launch that set it aside.
QMessageBox* tellUnusableSettings(const UnusableSettings& unusable, QWidget* window);

}  // namespace pennwick
