#include "platform/rooted-fs/RootedFolder.h"

#include "platform/app-log/AppLog.h"
#include "platform/rooted-fs/FileCalls.h"

#include <QCryptographicHash>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennwick {

using Op = ErrnoErrors::Operation;
using filecalls::failure;

namespace {

// A file with a second name elsewhere is rewritten through its own inode, so both names
// keep showing one text. Its old bytes wait beside it, under a hidden name that says
// whose they are (the file's inode) and what the rewrite writes (the size and digest of
// the new bytes), until the new bytes are on the disk: a program killed in between leaves
// that copy, from which the next look at the folder tells a rewrite cut short from one
// that ended.
constexpr char copyPrefix[] = ".pennwick-link-";
constexpr int digestDigits = 16;

// The most a copy or a file it belongs to is read; a note is never larger.
constexpr qint64 mostRead = qint64(1) << 30;

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(digestDigits);
}

QByteArray copyName(quint64 inode, QByteArrayView newBytes)
{
    return copyPrefix + QByteArray::number(inode, 16) + '-' + QByteArray::number(newBytes.size(), 16) + '-'
           + digestOf(newBytes);
}

struct CopyName {
    quint64 inode = 0;
    qint64 size = 0;
    QByteArray digest;
};

std::optional<CopyName> parseCopyName(QByteArrayView name)
{
    constexpr qsizetype prefix = sizeof copyPrefix - 1;
    if (!name.startsWith(QByteArrayView(copyPrefix, prefix)))
        return std::nullopt;
    const QList<QByteArray> parts = name.sliced(prefix).toByteArray().split('-');
    if (parts.size() != 3 || parts[2].size() != digestDigits)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            return std::nullopt;
    }
    CopyName parsed;
    bool inode = false;
    bool size = false;
    parsed.inode = parts[0].toULongLong(&inode, 16);
    parsed.size = parts[1].toLongLong(&size, 16);
    parsed.digest = parts[2];
    if (!inode || !size)
        return std::nullopt;
    return parsed;
}

// Gives `bytes` to the open file, whole, and to the disk; 0 or the errno.
int rewrite(int fd, QByteArrayView bytes)
{
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = filecalls::writeAll(fd, bytes))
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

std::optional<QByteArray> readWhole(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    struct stat s {};
    if (::fstat(fd, &s) != 0 || s.st_size > mostRead)
        return std::nullopt;
    return filecalls::readUpTo(fd, mostRead, qint64(s.st_size));
}

}  // namespace

bool RootedFolder::isLinkCopyName(QByteArrayView name) { return parseCopyName(name).has_value(); }

FileResult<std::optional<EntryFacts>> RootedFolder::rewriteLinked(int folder, const QByteArray& name, int old,
                                                                  QByteArrayView bytes, const RootedPath& path,
                                                                  const std::function<bool()>& unchanged) const
{
    struct stat oldStat {};
    if (::fstat(old, &oldStat) != 0)
        return failure(errno, Op::writing, path);
    const Descriptor note(::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!note.isOpen())
        return failure(errno, Op::writing, path);
    struct stat noteStat {};
    if (::fstat(note.get(), &noteStat) != 0)
        return failure(errno, Op::writing, path);
    if (noteStat.st_dev != oldStat.st_dev || noteStat.st_ino != oldStat.st_ino)
        return std::optional<EntryFacts>();  // another file took the name meanwhile
    const std::optional<QByteArray> oldBytes = readWhole(old);
    if (!oldBytes)
        return failure(EIO, Op::writing, path);

    // The copy is written whole under a save's temporary name, then named for the rewrite:
    // a copy under its own name is always complete. Its lock, taken when it was made, tells
    // anyone who looks that the rewrite is still going.
    auto temporary = filecalls::createTemporary(folder, 0600);
    if (!temporary)
        return failure(errno, Op::writing, path);
    const QByteArray copy = copyName(quint64(noteStat.st_ino), bytes);
    int error = filecalls::writeAll(temporary->fd.get(), *oldBytes);
    if (error == 0 && ::fsync(temporary->fd.get()) != 0)
        error = errno;
    if (error == 0)
        error = fault(FileStep::replace, path);
    bool named = false;
    if (error == 0 && !filecalls::reserveTemporary(copy))
        error = EEXIST;  // the same rewrite of the same file, already going on here
    else if (error == 0) {
        error = filecalls::takeFreeName(folder, temporary->name, copy);
        named = error == 0;
        if (!named)
            filecalls::releaseTemporary(copy);
    }
    const QByteArray written = named ? copy : temporary->name;
    filecalls::releaseTemporary(temporary->name);
    const auto dropCopy = [&] {
        ::unlinkat(folder, written.constData(), 0);
        ::fsync(folder);
        filecalls::releaseTemporary(copy);
    };
    if (error != 0) {
        ::unlinkat(folder, written.constData(), 0);
        return failure(error, Op::writing, path);
    }
    // The copy's name reaches the disk before the note is cut.
    if (::fsync(folder) != 0) {
        error = errno;
        dropCopy();
        return failure(error, Op::writing, path);
    }
    if (!unchanged()) {
        dropCopy();
        return std::optional<EntryFacts>();
    }
    if (const int e = fault(FileStep::taking, path)) {
        dropCopy();
        return failure(e, Op::writing, path);
    }

    error = rewrite(note.get(), bytes);
    if (error != 0) {
        // The old bytes go back from memory; only when even that fails does the copy stay,
        // for the next look at the folder to put back.
        if (rewrite(note.get(), *oldBytes) == 0)
            dropCopy();
        else
            filecalls::releaseTemporary(copy);
        return failure(error, Op::writing, path);
    }
    (void)fault(FileStep::taken, path);
    auto facts = filecalls::factsOf(note.get());
    dropCopy();
    if (!facts)
        return failure(errno, Op::writing, path);
    return std::optional<EntryFacts>(*facts);
}

bool RootedFolder::settleLinkCopy(int folder, const QByteArray& name, int copyFd) const
{
    const std::optional<CopyName> parsed = parseCopyName(name);
    struct stat copyStat {};
    if (!parsed || ::fstat(copyFd, &copyStat) != 0)
        return false;
    const auto keep = [&](const char* why) {
        AppLog::app(AppLog::Level::notice, QStringLiteral("linked note copy kept: %1").arg(QLatin1StringView(why)));
        return false;
    };

    // Its note is the file of that inode in the same folder, under whichever of its names.
    const auto isTheNote = [&](const struct stat& s) {
        return S_ISREG(s.st_mode) && s.st_dev == copyStat.st_dev && quint64(s.st_ino) == parsed->inode;
    };
    std::optional<QByteArray> noteName;
    const std::vector<QByteArray> names = filecalls::listNames(folder).value_or(std::vector<QByteArray>());
    for (const QByteArray& candidate : names) {
        struct stat s {};
        if (candidate != name && ::fstatat(folder, candidate.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0
            && isTheNote(s)) {
            noteName = candidate;
            break;
        }
    }
    if (!noteName)
        return keep("its note is gone from the folder");
    const Descriptor note(::openat(folder, noteName->constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!note.isOpen() || ::fstat(note.get(), &opened) != 0 || !isTheNote(opened))
        return keep("its note could not be opened");
    const std::optional<QByteArray> now = readWhole(note.get());
    const std::optional<QByteArray> old = readWhole(copyFd);
    if (!now || !old)
        return keep("unreadable");

    // Holding the old bytes, the rewrite never began; holding the new ones, it ended. A
    // note shorter than the new bytes, or as long but other, was cut short while it was
    // written: it gets its old bytes back. A longer one was written by someone else after
    // the rewrite died, and stays, with the copy beside it.
    const bool whole = *now == *old || (now->size() == parsed->size && digestOf(*now) == parsed->digest);
    if (!whole) {
        if (now->size() > parsed->size)
            return keep("its note was changed since");
        if (rewrite(note.get(), *old) != 0)
            return keep("its note could not be put back");
        AppLog::app(AppLog::Level::notice, QStringLiteral("linked note put back after an interrupted save"));
    }
    if (::unlinkat(folder, name.constData(), 0) != 0)
        return false;
    ::fsync(folder);
    return true;
}

}  // namespace pennwick
