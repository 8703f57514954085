/*
 * Provides the choices for a window without a project and the text for the chosen folder.
 */
#include "app/views/preferences-view/DailyFolderChoices.h"

#include <QCoreApplication>

namespace pennwick {

DailyFolderChoices DailyFolderChoices::none()
{
    // All three functions are set, because calling an empty std::function would throw.
    return {[] { return std::optional<QString>(); }, [] { return false; },
            [] { return std::vector<DailyFolderChoice>(); }};
}

QString dailyFolderLabel(const std::optional<FolderPath>& folder, const std::optional<QString>& projectName)
{
    if (!folder)
        return QCoreApplication::translate("Preferences", "None yet");
    if (folder->isRoot())
        return projectName.value_or(QString());
    return folder->components.join(QStringLiteral(" \u203A "));
}

} // namespace pennwick
