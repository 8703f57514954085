#include "platform/rooted-fs/RootedFolder.h"

#include "platform/rooted-fs/FileCalls.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennwick {

using Op = FileError::Operation;
using filecalls::failure;

namespace {

// Where file locks are not kept (some network file systems), a leftover younger than
// this may still belong to a save another copy of the program is writing.
constexpr std::int64_t leftoverAgeSeconds = 5 * 60;

const QString& changedMeanwhile()
{
    static const QString text = QStringLiteral("changed since it was read");
    return text;
}

// Whether the name still holds the version that was read: the last look before a
// rewrite takes its place, so another program's change in between is never lost.
bool isVersion(int folder, const QByteArray& name, const EntryFacts& read)
{
    struct statx now {};
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_SIZE | STATX_MTIME, &now) != 0)
        return false;
    const std::uint64_t device = (static_cast<std::uint64_t>(now.stx_dev_major) << 32) | now.stx_dev_minor;
    const std::int64_t modified = static_cast<std::int64_t>(now.stx_mtime.tv_sec) * 1'000'000'000 + now.stx_mtime.tv_nsec;
    return S_ISREG(now.stx_mode) && device == read.device && now.stx_ino == read.inode &&
           static_cast<std::int64_t>(now.stx_size) == read.size && modified == read.modified.nanoseconds;
}

}  // namespace

FileResult<void> RootedFolder::replaceFile(const RootedPath& path, QByteArrayView bytes) const
{
    return replace(path, bytes, nullptr);
}

FileResult<void> RootedFolder::replaceFileIfUnchanged(const RootedPath& path, QByteArrayView bytes,
                                                      const EntryFacts& read) const
{
    return replace(path, bytes, &read);
}

bool RootedFolder::isChangedMeanwhile(const PlatformError& error)
{
    return error.domain == FileError::domain() && error.code == FileError::fileWriteUnknown &&
           error.message.endsWith(changedMeanwhile());
}

FileResult<void> RootedFolder::replace(const RootedPath& path, QByteArrayView bytes, const EntryFacts* expected) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    const int folder = parent->folder.get();

    Descriptor old(::openat(folder, parent->name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat oldStat {};
    if (old.isOpen()) {
        if (::fstat(old.get(), &oldStat) != 0)
            return failure(errno, Op::writing, path);
        if (!S_ISREG(oldStat.st_mode))
            return failure(S_ISDIR(oldStat.st_mode) ? EISDIR : EINVAL, Op::writing, path);
    } else if (errno != ENOENT) {
        return failure(errno, Op::writing, path);
    }

    auto temporary = filecalls::createTemporary(folder, 0666);
    if (!temporary)
        return failure(errno, Op::writing, path);
    const int out = temporary->fd.get();
    int error = filecalls::writeAll(out, bytes);
    if (error == 0 && old.isOpen()) {
        // What a careful save keeps: the mode, the owner where we may set it, every
        // user attribute (the label among them) and the date the note was made.
        // (The owner first: a change of owner clears the set-id bits of the mode.)
        (void)::fchown(out, oldStat.st_uid, oldStat.st_gid);
        if (::fchmod(out, oldStat.st_mode & 07777) != 0)
            error = errno;
        if (error == 0)
            error = filecalls::copyUserAttributes(old.get(), out, true);
        if (error == 0 && !filecalls::setCreated(out, filecalls::createdOf(old.get())) && errno != ENOTSUP)
            error = errno;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (error == 0)
        error = fault(FileStep::replace, path);
    if (error == 0 && expected && !isVersion(folder, parent->name, *expected)) {
        ::unlinkat(folder, temporary->name.constData(), 0);
        filecalls::releaseTemporary(temporary->name);
        return Unexpected(FileError::make(FileError::fileWriteUnknown,
                                          path.description() + QStringLiteral(": ") + changedMeanwhile()));
    }
    if (error == 0 && ::renameat(folder, temporary->name.constData(), folder, parent->name.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folder, temporary->name.constData(), 0);
    filecalls::releaseTemporary(temporary->name);
    if (error != 0)
        return failure(error, Op::writing, path);
    ::fsync(folder);
    return {};
}

int RootedFolder::removeLeftoverSaves(const RootedPath& folderPath) const
{
    auto folder = openFolder(folderPath, Op::writing);
    if (!folder)
        return 0;
    const auto names = filecalls::listNames(folder->get());
    if (!names)
        return 0;
    std::vector<QByteArray> leftovers;
    for (const QByteArray& name : *names) {
        if (filecalls::isTemporaryName(name))
            leftovers.push_back(name);
    }

    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    int removed = 0;
    for (const QByteArray& name : leftovers) {
        if (filecalls::isTemporaryInUse(name))
            continue;
        const Descriptor file(::openat(folder->get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat s {};
        if (!file.isOpen() || ::fstat(file.get(), &s) != 0 || !S_ISREG(s.st_mode))
            continue;
        // A save holds a lock on its file while it writes: a leftover nobody holds was
        // left by a save that died. Where locks do not work, only age tells.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK || now - s.st_mtim.tv_sec < leftoverAgeSeconds)
                continue;
        }
        if (::unlinkat(folder->get(), name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace pennwick
