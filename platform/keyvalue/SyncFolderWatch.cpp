/*
 * Compares the wanted paths with both of the watcher's lists, so repeated calls add only what is
 * new and addPaths never gets an empty list.
 */
#include "platform/keyvalue/SyncFolderWatch.h"

#include <QFileInfo>

namespace pennwick {

void watchExisting(QFileSystemWatcher& watcher, const QStringList& paths)
{
    const QStringList watched = watcher.files() + watcher.directories();
    QStringList missing;
    for (const auto& p : paths)
        if (!watched.contains(p) && QFileInfo::exists(p))
            missing.append(p);
    if (!missing.isEmpty())
        watcher.addPaths(missing);
}

}  // namespace pennwick
