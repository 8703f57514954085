#pragma once

#include <QByteArray>

// Paths below the watched folder, as the watcher and the timer's looks name them: names
// joined by "/", the top folder itself empty.
namespace pennwick::watchPaths {

inline QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.isEmpty() ? name : folder + '/' + name;
}

// Hidden folders produce no work, so they need no watch; the trash at the top does.
inline bool isWatchable(const QByteArray& parent, const QByteArray& name)
{
    return !name.startsWith('.') || (parent.isEmpty() && name == ".trash");
}

// Whether `path` is `folder` or lies below it; everything lies below the top.
inline bool isUnder(const QByteArray& path, const QByteArray& folder)
{
    return folder.isEmpty() || path == folder
           || (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == '/');
}

}  // namespace pennwick::watchPaths
