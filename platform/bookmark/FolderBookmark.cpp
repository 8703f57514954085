/*
 * Turns a folder into a small JSON record and finds the folder again from it. Making a bookmark
 * resolves links first, then stores the canonical path together with device, inode and birth time.
 * Resolving reads the record back, asks the system what is at the stored path and compares
 * identities; when nothing is there, it searches the stored path's parent for the same identity.
 * Failed look-ups travel as nullopt with the cause in errno, which the callers turn into a
 * PlatformError.
 */
#include "platform/bookmark/FolderBookmark.h"

#include "core/text/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace pennwick::FolderBookmark {

namespace {

const QString kind = QStringLiteral("app.corvalo.pennwick.folder-bookmark");
constexpr std::int64_t version = 1;

// What tells one folder from another that later takes its place: the inode alone can
// be reused at once, the birth time (where the file system keeps one) cannot.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t born = 0;  // nanoseconds; 0 when unknown
    bool isDirectory = false;

    // Device and inode must both match. Birth times count only when both sides have one, so a 0 on
    // either side leaves the decision to the inode alone.
    bool sameFolder(const Identity& o) const
    {
        return device == o.device && inode == o.inode && (born == 0 || o.born == 0 || born == o.born);
    }
};

struct Stored {
    QString path;
    QString name;
    Identity identity;
};

// With flags 0 a link is followed to its target; with AT_SYMLINK_NOFOLLOW the link itself is
// described. Callers read errno right after a nullopt.
std::optional<Identity> identityOf(const QString& path, int flags)
{
    struct statx s {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), flags, STATX_TYPE | STATX_INO | STATX_BTIME, &s) != 0)
        return std::nullopt;
    Identity id;
    // Major in the high half, minor in the low: 8 and 1 give 34359738369.
    id.device = (static_cast<std::uint64_t>(s.stx_dev_major) << 32) | s.stx_dev_minor;
    id.inode = s.stx_ino;
    // The kernel sets this bit only when it filled in the birth time. 2 s and 5 ns become
    // 2000000005.
    if (s.stx_mask & STATX_BTIME)
        id.born = static_cast<std::int64_t>(s.stx_btime.tv_sec) * 1'000'000'000 + s.stx_btime.tv_nsec;
    id.isDirectory = S_ISDIR(s.stx_mode);
    return id;
}

// realpath needs the whole path to exist, so a missing component gives nullopt with errno set.
std::optional<QString> canonical(const QString& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return std::nullopt;
    return QFile::decodeName(resolved);
}

// The 64-bit values are kept as decimal text, because a JSON number read as a double is exact only
// up to 2^53. Text that is no number, or too large, gives nullopt.
std::optional<std::uint64_t> number(const QJsonObject& o, const QString& key)
{
    const auto text = json::string(o, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const std::uint64_t n = text->toULongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<Stored> parse(QByteArrayView bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const auto k = json::string(o, QStringLiteral("kind"));
    const auto v = json::integer(o, QStringLiteral("version"));
    const auto path = json::string(o, QStringLiteral("path"));
    const auto name = json::string(o, QStringLiteral("name"));
    const auto device = number(o, QStringLiteral("device"));
    const auto inode = number(o, QStringLiteral("inode"));
    const auto born = number(o, QStringLiteral("born"));
    // All or nothing: one absent or malformed field rejects the record, and so does any version
    // but 1.
    if (!k || *k != kind || !v || *v != version || !path || !QDir::isAbsolutePath(*path) || !name || !device || !inode
        || !born)
        return std::nullopt;
    // Marked as a directory without being stored, since make refuses anything else.
    return Stored{*path, *name, Identity{*device, *inode, static_cast<std::int64_t>(*born), true}};
}

PlatformError notABookmark()
{
    return PlatformError{FileError::posixDomain(), EINVAL, QStringLiteral("The bytes are not a folder bookmark.")};
}

PlatformError lookUpFailed(int error, const QString& path)
{
    return ErrnoErrors::fromErrno(error, ErrnoErrors::Operation::reading, path);
}

// The folder under another name in the same parent, the one move we can follow.
std::optional<QString> renamedSibling(const Stored& stored)
{
    if (stored.identity.born == 0)
        return std::nullopt;  // without a birth time, a reused inode could pass for it
    const QFileInfo info(stored.path);
    const QDir parent = info.dir();
    for (const QString& name : parent.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString candidate = parent.filePath(name);
        // Not following links matters here: a link to the folder would otherwise show the folder's
        // own identity and be returned in its place.
        const auto id = identityOf(candidate, AT_SYMLINK_NOFOLLOW);
        if (id && id->isDirectory && id->born != 0 && id->sameFolder(stored.identity))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

Expected<QByteArray, PlatformError> make(const QString& folderPath)
{
    const auto path = canonical(folderPath);
    if (!path)
        return Unexpected(lookUpFailed(errno, folderPath));
    const auto id = identityOf(*path, 0);
    if (!id)
        return Unexpected(lookUpFailed(errno, *path));
    if (!id->isDirectory)
        return Unexpected(lookUpFailed(ENOTDIR, *path));
    // The root folder has no file name, so its path "/" serves as the name.
    const QString name = QFileInfo(*path).fileName();
    const QJsonObject o{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("version"), static_cast<qint64>(version)},
        {QStringLiteral("path"), *path},
        {QStringLiteral("name"), name.isEmpty() ? *path : name},
        {QStringLiteral("device"), QString::number(id->device)},
        {QStringLiteral("inode"), QString::number(id->inode)},
        {QStringLiteral("born"), QString::number(id->born)},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<QString> storedName(QByteArrayView bytes)
{
    const auto stored = parse(bytes);
    if (!stored)
        return std::nullopt;
    return stored->name;
}

Expected<Resolved, PlatformError> resolve(QByteArrayView bytes, const Faults& faults)
{
    const auto stored = parse(bytes);
    if (!stored)
        return Unexpected(notABookmark());
    // A non-zero fault ends the call at once, even ENOENT, so the sibling search is not reached.
    if (const int e = faults ? faults(stored->path) : 0)
        return Unexpected(lookUpFailed(e, stored->path));
    const auto id = identityOf(stored->path, 0);
    if (!id) {
        // Saved before the sibling search, whose own system calls may overwrite errno.
        const int error = errno;
        // Only a path that is gone starts the search. An error such as EACCES does not show that
        // the folder has left.
        if (error == ENOENT || error == ENOTDIR) {
            if (auto moved = renamedSibling(*stored))
                return Resolved{*moved, true};
        }
        return Unexpected(lookUpFailed(error, stored->path));
    }
    if (!id->isDirectory)
        return Unexpected(lookUpFailed(ENOTDIR, stored->path));
    // Something answers at the stored path; it is the same folder only when it is the
    // same inode, born at the same time, and reached without a link.
    const bool stale = !id->sameFolder(stored->identity) || canonical(stored->path) != stored->path;
    return Resolved{stored->path, stale};
}

}  // namespace pennwick::FolderBookmark
