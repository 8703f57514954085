#include "platform/rooted-fs/RootedFolder.h"

#include "platform/app-log/AppLog.h"
#include "platform/rooted-fs/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennwick {

using Op = ErrnoErrors::Operation;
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
// rewrite takes its place, so another program's change in between is never lost. The
// status-change time catches a rewrite that kept the size and put the old modification
// time back, which no program can do to it.
bool isVersion(int folder, const QByteArray& name, const EntryFacts& read)
{
    struct statx now {};
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME, &now)
        != 0)
        return false;
    const std::uint64_t device = (static_cast<std::uint64_t>(now.stx_dev_major) << 32) | now.stx_dev_minor;
    const auto nanoseconds = [](const struct statx_timestamp& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return S_ISREG(now.stx_mode) && device == read.device && now.stx_ino == read.inode &&
           static_cast<std::int64_t>(now.stx_size) == read.size &&
           nanoseconds(now.stx_mtime) == read.modified.nanoseconds &&
           nanoseconds(now.stx_ctime) == read.changed.nanoseconds;
}

// Whether the file read as `read` was written since, through a descriptor opened before:
// its size or modification time moved. (Its status-change time moves anyway once the
// replacement takes its name.)
bool isWrittenSince(int fd, const EntryFacts& read)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    const std::int64_t modified = static_cast<std::int64_t>(now.st_mtim.tv_sec) * 1'000'000'000 + now.st_mtim.tv_nsec;
    return static_cast<std::int64_t>(now.st_size) != read.size || modified != read.modified.nanoseconds;
}

// How long a save waits for another program that holds the old file open for writing.
constexpr std::chrono::milliseconds writersPatience{1000};

// The most of another program's bytes a save puts back; a note is never larger.
constexpr qint64 maximumRestore = qint64(1) << 30;

// Gives the written file the name: over what is there, or only while the name is free.
int takeName(int folder, const QByteArray& temporary, const QByteArray& name, bool whileFree)
{
    if (!whileFree)
        return ::renameat(folder, temporary.constData(), folder, name.constData()) == 0 ? 0 : errno;
    return filecalls::takeFreeName(folder, temporary, name);
}

}  // namespace

FileResult<void> RootedFolder::replaceFile(const RootedPath& path, QByteArrayView bytes) const
{
    auto replaced = replace(path, bytes, nullptr);
    if (!replaced)
        return Unexpected(replaced.error());
    return {};
}

FileResult<EntryFacts> RootedFolder::replaceFileIfUnchanged(const RootedPath& path, QByteArrayView bytes,
                                                            const std::optional<EntryFacts>& read) const
{
    return replace(path, bytes, &read);
}

bool RootedFolder::isChangedMeanwhile(const PlatformError& error)
{
    return error.domain == FileError::domain() && error.code == FileError::fileWriteUnknown &&
           error.message.endsWith(changedMeanwhile());
}

FileResult<EntryFacts> RootedFolder::replace(const RootedPath& path, QByteArrayView bytes,
                                             const std::optional<EntryFacts>* expected) const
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
    if (old.isOpen() && oldStat.st_nlink > 1) {
        // A new file under this name would leave the other names with the old text.
        const bool whileFree = expected && !expected->has_value();
        auto rewritten = whileFree ? FileResult<std::optional<EntryFacts>>(std::optional<EntryFacts>())
                                   : rewriteLinked(folder, parent->name, old.get(), bytes, path, [&] {
                                         return !expected || isVersion(folder, parent->name, **expected);
                                     });
        if (!rewritten)
            return Unexpected(rewritten.error());
        if (!*rewritten)
            return Unexpected(FileError::make(FileError::fileWriteUnknown,
                                              path.description() + QStringLiteral(": ") + changedMeanwhile()));
        return **rewritten;
    }

    // The new file is the owner's alone when it is made, and has the old one's mode, owner
    // and access lists before its first byte: a private note is never readable by others
    // while it is written.
    auto temporary = filecalls::createTemporary(folder, old.isOpen() ? 0600 : 0666);
    if (!temporary)
        return failure(errno, Op::writing, path);
    const int out = temporary->fd.get();
    int error = 0;
    if (old.isOpen()) {
        // What a careful save keeps: the owner where we may set it (first: a change of
        // owner clears the set-id bits of the mode), every user attribute (the label among
        // them), the access lists, the mode and the date the note was made.
        (void)::fchown(out, oldStat.st_uid, oldStat.st_gid);
        error = filecalls::copyUserAttributes(old.get(), out, true);
        if (error == 0)
            filecalls::copyAccessAttributes(old.get(), out);
        if (error == 0 && ::fchmod(out, oldStat.st_mode & 07777) != 0)
            error = errno;
        if (error == 0 && !filecalls::setCreated(out, filecalls::createdOf(old.get())) && errno != ENOTSUP)
            error = errno;
    }
    if (error == 0)
        error = filecalls::writeAll(out, bytes);
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (error == 0)
        error = fault(FileStep::replace, path);
    const bool whileFree = expected && !expected->has_value();
    bool changed = error == 0 && expected && expected->has_value() && !isVersion(folder, parent->name, **expected);
    if (error == 0 && !changed)
        error = fault(FileStep::taking, path);
    // What was written, as it stands before it takes the name: from then on another program
    // may write into the same file.
    std::optional<EntryFacts> ours;
    if (error == 0 && !changed) {
        ours = filecalls::factsOf(out);
        error = takeName(folder, temporary->name, parent->name, whileFree);
        changed = whileFree && error == EEXIST;
        if (error == 0 && !changed)
            (void)fault(FileStep::taken, path);
    }
    // The last look and the rename are two calls: a program that wrote into the old file
    // between them, or opened it before and writes now, wrote into a file that has no name.
    // Its bytes are still in our hands once it is done, so they go back under the name and
    // the save counts as a change on disk.
    std::optional<QByteArray> theirs;
    const bool lookAfter = error == 0 && !changed && expected && expected->has_value() && old.isOpen();
    if (lookAfter)
        filecalls::awaitNoWriters(old.get(), writersPatience);
    if (lookAfter && isWrittenSince(old.get(), **expected)) {
        theirs = ::lseek(old.get(), 0, SEEK_SET) == 0 ? filecalls::readUpTo(old.get(), maximumRestore)
                                                      : std::nullopt;
        changed = theirs.has_value();
    }
    std::optional<EntryFacts> written;
    if (error == 0 && !changed) {
        written = filecalls::factsOf(out);
        // The rename changes only the status time. Anything more is another program's
        // write since, which the facts of our own bytes leave for the next look to find:
        // taken for ours, it would pass for the saved version and be written over.
        if (written && ours && (written->modified != ours->modified || written->size != ours->size))
            written = ours;
    } else if (!theirs) {
        ::unlinkat(folder, temporary->name.constData(), 0);
    }
    filecalls::releaseTemporary(temporary->name);
    if (theirs && !replace(path, *theirs, nullptr))
        AppLog::app(AppLog::Level::error, QStringLiteral("another program's write could not be put back"));
    if (changed)
        return Unexpected(FileError::make(FileError::fileWriteUnknown,
                                          path.description() + QStringLiteral(": ") + changedMeanwhile()));
    if (error != 0)
        return failure(error, Op::writing, path);
    ::fsync(folder);
    if (!written)
        return failure(errno, Op::writing, path);
    return *written;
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
        if (isSaveLeftoverName(name))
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
        if (isLinkCopyName(name)) {
            removed += settleLinkCopy(folder->get(), name, file.get()) ? 1 : 0;
            continue;
        }
        if (::unlinkat(folder->get(), name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace pennwick
