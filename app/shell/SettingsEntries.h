#pragma once

#include "app/views/preferences-view/PreferencesView.h"
#include "platform/defaults/DefaultsStore.h"
#include "platform/defaults/SettingsFileCheck.h"

#include <QString>
#include <QWidget>

#include <optional>

class QMessageBox;

namespace pennwick {

class AppModel;

// Every entry the program keeps in its settings file, with the type it writes there.
SettingsEntryTypes settingsEntryTypes();

// The notes folder chosen last, where it is now; none when there is none or it is gone.
std::optional<QString> rememberedFolder(const DefaultsStore& defaults);

// The sync folder the settings name, judged beside the open project's folder.
SyncFolderSource syncFolderShown(AppModel& model);

// Tells the user that the settings file could not be used and where it went; shown once,
// by the launch that set it aside.
QMessageBox* tellUnusableSettings(const UnusableSettings& unusable, QWidget* window);

}  // namespace pennwick
