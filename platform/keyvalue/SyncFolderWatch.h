#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

namespace pennwick {

// Adds the paths that exist and are not watched yet. A file replaced by a rename loses
// its watch, so callers hand over their whole list after every look.
void watchExisting(QFileSystemWatcher& watcher, const QStringList& paths);

// Calls `look` on `receiver` for any change the watcher sees, in a file or a folder.
template <typename Receiver>
void onAnyChange(QFileSystemWatcher& watcher, Receiver* receiver, void (Receiver::*look)())
{
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, receiver,
                     [receiver, look] { (receiver->*look)(); });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, receiver, [receiver, look] { (receiver->*look)(); });
}

}  // namespace pennwick
