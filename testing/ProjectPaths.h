#pragma once

// Paths written the way people read them: "A/B" for a folder ("" is the project folder),
// "A/B/x.md" for a file.

#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <QStringList>

#include <initializer_list>

namespace pennwick::testpaths {

inline FolderPath folder(const QString& path)
{
    return FolderPath(path.isEmpty() ? QStringList() : path.split(u'/'));
}

// A folder by its names, outermost first: folder({"Trips", "Lisbon"}).
inline FolderPath folder(std::initializer_list<const char*> names)
{
    QStringList components;
    for (const char* name : names)
        components.append(QString::fromUtf8(name));
    return FolderPath(components);
}

inline NotePath note(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? NotePath(FolderPath::root(), path) : NotePath(folder(path.left(slash)), path.mid(slash + 1));
}

inline ImageFile image(const QString& path)
{
    const NotePath p = note(path);
    return ImageFile(p.folder, p.filename);
}

inline ProjectItem noteItem(const QString& path) { return ProjectItem::note(note(path)); }
inline ProjectItem folderItem(const QString& path) { return ProjectItem::folder(folder(path)); }

}  // namespace pennwick::testpaths
