/*
 * Turns the folder setting into a store and an identity that belong together: both on the same
 * cleaned path, or both of the kind without a cloud. The entry is trimmed and its home part
 * expanded first, then judged by syncFolderProblem, and only an accepted path is used. A refused
 * folder thus ends like a missing entry, except that fromSettings logs it.
 */
#include "platform/keyvalue/CloudServices.h"

#include "platform/keyvalue/FolderAccountIdentity.h"
#include "platform/keyvalue/FolderKeyValueStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "platform/keyvalue/SyncFolderCheck.h"
#include "platform/app-log/AppLog.h"

#include <QDir>

namespace pennwick {

std::optional<QString> CloudServices::syncFolderEntry(const DefaultsStore& settings)
{
    auto folder = settings.string(folderKey);
    if (!folder)
        return std::nullopt;
    QString path = folder->trimmed();
    // A lone "~" or a leading "~/" is expanded: "~/Sync" becomes the home path plus "/Sync", while
    // "~other/Sync" stays as typed.
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    return path;
}

std::optional<QString> CloudServices::syncFolder(const DefaultsStore& settings, const std::optional<QString>& project)
{
    const auto path = syncFolderEntry(settings);
    if (!path || syncFolderProblem(*path, project))
        return std::nullopt;
    return QDir::cleanPath(*path);
}

CloudServices CloudServices::fromSettings(const DefaultsStore& settings, const std::optional<QString>& project)
{
    if (const auto path = syncFolderEntry(settings)) {
        if (const auto problem = syncFolderProblem(*path, project)) {
            AppLog::app(AppLog::Level::error,
                        AppLog::format(u"sync folder refused: %{public}s", {syncFolderProblemName(*problem)}));
        } else {
            const QString folder = QDir::cleanPath(*path);
            return {std::make_unique<FolderKeyValueStore>(folder), std::make_unique<FolderAccountIdentity>(folder)};
        }
    }
    return {std::make_unique<NoCloudStore>(), std::make_unique<NoAccount>()};
}

}  // namespace pennwick
