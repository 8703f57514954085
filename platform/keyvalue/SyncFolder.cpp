/*
 * Opens the folder anew for each read and turns every failure into none, logging an entry's name
 * the first time it is passed over.
 */
#include "platform/keyvalue/SyncFolder.h"

#include "platform/app-log/AppLog.h"

namespace pennwick {

std::shared_ptr<RootedFolder> SyncFolder::open() const
{
    auto folder = RootedFolder::open(path_);
    return folder ? *folder : nullptr;
}

std::optional<QByteArray> SyncFolder::read(const QString& name, qint64 limit, qint64 largest) const
{
    const auto folder = open();
    if (!folder)
        return std::nullopt;
    const RootedPath path({name});
    auto bytes = folder->readPrefix(path, limit);
    if (!bytes) {
        // A missing file is ordinary and stays unlogged; for other errors the facts only choose
        // the wording.
        if (bytes.error().code != FileError::fileReadNoSuchFile) {
            const auto facts = folder->facts(path);
            passOver(name, facts && !facts->isRegularFile ? QStringLiteral("not a regular file") : bytes.error().message);
        }
        return std::nullopt;
    }
    // Can only be seen when limit is above largest: with 65537 and 65536, one extra byte shows the
    // excess.
    if (bytes->size() > largest)
        passOver(name, QStringLiteral("larger than %1 bytes").arg(largest));
    return std::move(*bytes);
}

void SyncFolder::passOver(const QString& name, const QString& why) const
{
    // Goes by name alone: a second reason for the same entry is not logged.
    if (passedOver_.contains(name))
        return;
    passedOver_.insert(name);
    AppLog::app(AppLog::Level::error, AppLog::format(u"sync folder entry passed over: %{public}s: %{public}s", {name, why}));
}

}  // namespace pennwick
