/*
 * Turns slash-separated strings into the project's path types for tests and prints those types in
 * failure messages; pictures and note items are cut by the same rule as notes.
 */
#pragma once

// Paths written the way people read them: "A/B" for a folder, "A/B/x.md" for a file.

#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "testing/QtPrinters.h"

#include <ostream>

namespace pennwick::testpaths {

// Splitting an empty string gives one empty name, not none, so it is handled apart and yields a
// folder without names.
inline FolderPath folder(const QString& path)
{
    return FolderPath(path.isEmpty() ? QStringList() : path.split(u'/'));
}

inline NotePath note(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "A/B/x.md" has its last slash at 3: folder A/B, file x.md.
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

namespace pennwick {
// GoogleTest finds PrintTo through the argument's namespace, so these must stay beside the types
// they print.
inline void PrintTo(const FolderPath& f, std::ostream* os) { *os << "folder \"" << f.description().toStdString() << '"'; }
inline void PrintTo(const NotePath& n, std::ostream* os) { *os << "note \"" << n.description().toStdString() << '"'; }
inline void PrintTo(const ImageFile& i, std::ostream* os) { *os << "image \"" << i.description().toStdString() << '"'; }
inline void PrintTo(const ProjectItem& i, std::ostream* os)
{
    *os << (i.isNote() ? "note \"" : "folder \"") << i.description().toStdString() << '"';
}
}  // namespace pennwick
