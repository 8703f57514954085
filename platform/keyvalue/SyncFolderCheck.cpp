/*
 * Judges whether a path can serve as the sync folder and gives the first reason against it. The
 * checks go from those on the text alone, through a look at what stands at the path, to
 * comparisons of the resolved path with the system's folders and the open project. Their order
 * decides which reason is given when several fit. Nothing is written to disk and no state is kept
 * between calls.
 */
#include "platform/keyvalue/SyncFolderCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <linux/magic.h>

namespace pennwick {

namespace {

// The file systems that only show the kernel's state: files written there go nowhere.
bool isPseudoFileSystem(const QByteArray& path)
{
    struct statfs facts {};
    // A path that cannot be queried, such as one not there yet, counts as ordinary.
    if (::statfs(path.constData(), &facts) != 0)
        return false;
    switch (facts.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool isSystemPath(const QString& canonical)
{
    for (const char* root : {"/proc", "/sys", "/dev", "/run"}) {
        const QString top = QString::fromLatin1(root);
        if (canonical == top || canonical.startsWith(top + u'/'))
            return true;
    }
    return false;
}

// Whether `inner` is `outer` or lies beneath it; both canonical.
bool within(const QString& inner, const QString& outer)
{
    // The added slash keeps "/a/Notes-sync" out of "/a/Notes". The root already ends in one; a
    // second would make "//", which no canonical path starts with.
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

// The path with its links resolved as far as it exists, the rest as written.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // canonicalFilePath gives nothing for a missing path, so missing names move into `rest` one at
    // a time: with only "/a" there, "/a/b/c" leaves "/c", then "/b/c", and stops at "/a".
    while (!existing.isEmpty() && existing != u"/" && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest = existing.mid(slash) + rest;
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // When only the root exists, the joined text is "//x", which cleanPath turns into "/x".
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

}  // namespace

QString syncFolderProblemName(SyncFolderProblem problem)
{
    switch (problem) {
    case SyncFolderProblem::notAbsolute: return QStringLiteral("notAbsolute");
    case SyncFolderProblem::tooLong: return QStringLiteral("tooLong");
    case SyncFolderProblem::notAFolder: return QStringLiteral("notAFolder");
    case SyncFolderProblem::systemFolder: return QStringLiteral("systemFolder");
    case SyncFolderProblem::projectFolder: return QStringLiteral("projectFolder");
    case SyncFolderProblem::insideProject: return QStringLiteral("insideProject");
    case SyncFolderProblem::holdsProject: return QStringLiteral("holdsProject");
    }
    return {};
}

std::optional<SyncFolderProblem> syncFolderProblem(const QString& path, const std::optional<QString>& project)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return SyncFolderProblem::notAbsolute;
    const QByteArray native = QFile::encodeName(path);
    // Counted in encoded bytes, not characters. PATH_MAX includes the closing zero byte, hence >=
    // here, while NAME_MAX below does not.
    if (native.size() >= PATH_MAX)
        return SyncFolderProblem::tooLong;
    for (const QByteArray& name : native.split('/'))
        if (name.size() > NAME_MAX)
            return SyncFolderProblem::tooLong;
    struct stat facts {};
    const bool exists = ::stat(native.constData(), &facts) == 0;
    if (exists && !S_ISDIR(facts.st_mode))
        return SyncFolderProblem::notAFolder;
    const QString folder = resolved(path);
    if (isSystemPath(folder) || (exists && isPseudoFileSystem(native)))
        return SyncFolderProblem::systemFolder;
    if (project && !project->isEmpty()) {
        const QString notes = resolved(*project);
        // Has to come before the next check, because within() is true for equal paths too.
        if (folder == notes)
            return SyncFolderProblem::projectFolder;
        if (within(folder, notes))
            return SyncFolderProblem::insideProject;
        if (within(notes, folder))
            return SyncFolderProblem::holdsProject;
    }
    return std::nullopt;
}

}  // namespace pennwick
