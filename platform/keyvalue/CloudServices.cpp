#include "platform/keyvalue/CloudServices.h"

#include "platform/keyvalue/FolderAccountIdentity.h"
#include "platform/keyvalue/FolderKeyValueStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"

#include <QDir>

namespace pennwick {

std::optional<QString> CloudServices::syncFolder(const DefaultsStore& settings)
{
    auto folder = settings.string(folderKey);
    if (!folder)
        return std::nullopt;
    QString path = folder->trimmed();
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

CloudServices CloudServices::fromSettings(const DefaultsStore& settings)
{
    if (const auto folder = syncFolder(settings))
        return {std::make_unique<FolderKeyValueStore>(*folder), std::make_unique<FolderAccountIdentity>(*folder)};
    return {std::make_unique<NoCloudStore>(), std::make_unique<NoAccount>()};
}

}  // namespace pennwick
