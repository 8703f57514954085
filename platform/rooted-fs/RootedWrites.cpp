/*
 * Creates, moves, copies, labels and removes files and folders below the project folder. A method
 * first has openParent turn its path into an open parent folder and a last name, then makes its
 * system calls relative to that descriptor, so renaming a folder higher up meanwhile cannot
 * redirect them. New files with content and copies are written under a temporary name and take
 * their real one through moveNoReplace, which move uses too. Removing an item empties folders from
 * the inside out through removeContents. System errors come back as failures that name the path
 * concerned.
 */
#include "platform/rooted-fs/RootedFolder.h"

#include "platform/note-label/NoteLabel.h"
#include "platform/rooted-fs/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pennwick {

using Op = ErrnoErrors::Operation;
using filecalls::failure;

namespace {

// Syncs a folder's entries to the disk. The change itself has happened by now, so a
// failure here is not reported as the change's.
void syncFolder(int folder)
{
    ::fsync(folder);
}

// Opens a subfolder of an open folder for removal, refusing a link and a mount point.
int openChildFolder(int folder, const char* name)
{
    // Zeroed whole, because openat2 refuses a non-zero mode when no file is to be created.
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    const long fd = ::syscall(SYS_openat2, folder, name, &how, sizeof how);
    // Only ENOSYS, a kernel without openat2, leads to the fallback. Any other error, such as EXDEV
    // at a mount point, is final and stays in errno for the caller.
    if (fd >= 0 || errno != ENOSYS)
        return static_cast<int>(fd);
    const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0)
        return -1;
    struct statx s {};
    struct stat parent {};
    struct stat own {};
    // A bind mount of the same file system shares its parent's device number, so the mount-root
    // attribute is asked for first. Where that is not reported, comparing device numbers still
    // catches another file system.
    const bool mountRoot = ::statx(child, "", AT_EMPTY_PATH, 0, &s) == 0 && (s.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                           && (s.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    if (mountRoot || ::fstat(folder, &parent) != 0 || ::fstat(child, &own) != 0 || parent.st_dev != own.st_dev) {
        ::close(child);
        // Set after the close, which may change errno; openat2 gives the same error for a mount
        // point.
        errno = EXDEV;
        return -1;
    }
    return child;
}

}  // namespace

// Gives an item its new name, failing with EEXIST when that name is taken. Cleaning up after a
// failure is the caller's part: createFile and copyFile then unlink their temporary name. The
// subject serves only the fault lookup and the errors.
FileResult<void> RootedFolder::moveNoReplace(int fromFolder, const QByteArray& fromName, int toFolder,
                                             const QByteArray& toName, const RootedPath& subject) const
{
    // An injected error skips the rename; an injected EINVAL takes the fallback below just as a
    // real one does.
    int error = fault(FileStep::move, subject);
    if (error == 0 && ::renameat2(fromFolder, fromName.constData(), toFolder, toName.constData(), RENAME_NOREPLACE) != 0)
        error = errno;
    if (error == EINVAL) {
        // The file system cannot rename without replacing (or the folder would move into
        // itself). A file can still move safely as a new link and the old one removed; a
        // folder cannot, and a plain rename could replace what sits at the target.
        struct stat s {};
        if (::fstatat(fromFolder, fromName.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0)
            return failure(errno, Op::writing, subject);
        if (S_ISDIR(s.st_mode))
            return failure(EINVAL, Op::writing, subject);
        // An existing target makes linkat fail with EEXIST, which keeps the rule against
        // replacing. With flags 0 a symbolic link is itself linked, not what it points to.
        if (::linkat(fromFolder, fromName.constData(), toFolder, toName.constData(), 0) != 0)
            return failure(errno, Op::writing, subject);
        if (::unlinkat(fromFolder, fromName.constData(), 0) != 0) {
            // Kept before the next call can overwrite errno. The new link is then taken back, so
            // the file does not stay under both names.
            const int unlinkError = errno;
            ::unlinkat(toFolder, toName.constData(), 0);
            return failure(unlinkError, Op::writing, subject);
        }
        error = 0;
    }
    if (error != 0)
        return failure(error, Op::writing, subject);
    // The folder that gained the name is synced before the one that lost it.
    syncFolder(toFolder);
    if (toFolder != fromFolder)
        syncFolder(fromFolder);
    return {};
}

FileResult<void> RootedFolder::createFile(const RootedPath& path, QByteArrayView bytes) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    if (const int e = fault(FileStep::create, path))
        return failure(e, Op::writing, path);
    const int folder = parent->folder.get();
    if (bytes.isEmpty()) {
        // An empty file has no half-written state, so it is made under its real name directly.
        // O_EXCL makes a taken name fail, even one held by a dangling link.
        const Descriptor fd(::openat(folder, parent->name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.isOpen())
            return failure(errno, Op::writing, path);
        syncFolder(folder);
        return {};
    }
    // Written under a hidden name first, so the file never shows half-written.
    auto temporary = filecalls::createTemporary(folder, 0666);
    if (!temporary)
        return failure(errno, Op::writing, path);
    int error = filecalls::writeAll(temporary->fd.get(), bytes);
    // The content is synced before the rename, so a crash does not leave the real name on a file
    // whose bytes were never stored.
    if (error == 0 && ::fsync(temporary->fd.get()) != 0)
        error = errno;
    FileResult<void> result = error ? FileResult<void>(failure(error, Op::writing, path))
                                    : moveNoReplace(folder, temporary->name, folder, parent->name, path);
    // After a successful move the temporary name no longer exists; after any failure it has to be
    // unlinked here.
    if (!result)
        ::unlinkat(folder, temporary->name.constData(), 0);
    filecalls::releaseTemporary(temporary->name);
    return result;
}

FileResult<void> RootedFolder::makeFolder(const RootedPath& path) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    if (const int e = fault(FileStep::makeFolder, path))
        return failure(e, Op::writing, path);
    if (::mkdirat(parent->folder.get(), parent->name.constData(), 0777) != 0)
        return failure(errno, Op::writing, path);
    syncFolder(parent->folder.get());
    return {};
}

// Works down from the root, opening each parent afresh: for a/b/c it handles a, then a/b, then
// a/b/c. The root has no components and succeeds at once. Folders made before a failure stay.
FileResult<void> RootedFolder::makeFolders(const RootedPath& path) const
{
    RootedPath made;
    for (const QString& component : path.components) {
        made = made.appending(component);
        auto parent = openParent(made, Op::writing);
        if (!parent)
            return Unexpected(parent.error());
        struct stat s {};
        if (::fstatat(parent->folder.get(), parent->name.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(s.st_mode))
                continue;
            // A link is refused even when it leads to a folder, since the next openParent would
            // not follow it.
            return failure(S_ISLNK(s.st_mode) ? ELOOP : EEXIST, Op::writing, made);
        }
        if (const int e = fault(FileStep::makeFolder, made))
            return failure(e, Op::writing, made);
        // EEXIST is accepted because another process may have made the folder since the look
        // above.
        if (::mkdirat(parent->folder.get(), parent->name.constData(), 0777) != 0 && errno != EEXIST)
            return failure(errno, Op::writing, made);
        syncFolder(parent->folder.get());
    }
    return {};
}

FileResult<void> RootedFolder::move(const RootedPath& from, const RootedPath& to) const
{
    auto source = openParent(from, Op::writing);
    if (!source)
        return Unexpected(source.error());
    auto target = openParent(to, Op::writing);
    if (!target)
        return Unexpected(target.error());
    // Errors name the source path, even when it is the target name that is taken.
    return moveNoReplace(source->folder.get(), source->name, target->folder.get(), target->name, from);
}

FileResult<void> RootedFolder::copyFile(const RootedPath& from, const RootedPath& to) const
{
    auto source = openParent(from, Op::writing);
    if (!source)
        return Unexpected(source.error());
    auto file = openRegular(*source, from, Op::writing);
    if (!file)
        return Unexpected(file.error());
    auto target = openParent(to, Op::writing);
    if (!target)
        return Unexpected(target.error());
    const int folder = target->folder.get();
    struct stat s {};
    // Spares copying a large file in vain. The name can still be taken during the copy, so
    // moveNoReplace decides in the end.
    if (::fstatat(folder, target->name.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0)
        return failure(EEXIST, Op::writing, to);
    if (::fstat(file->get(), &s) != 0)
        return failure(errno, Op::writing, from);

    // Made the owner's alone and given the original's mode before the first byte, so the
    // copy of a private file is never readable by others while it is written.
    auto temporary = filecalls::createTemporary(folder, 0600);
    if (!temporary)
        return failure(errno, Op::writing, to);
    const int out = temporary->fd.get();
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
    int error = ::fchmod(out, s.st_mode & 07777) == 0 ? 0 : errno;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (error == 0) {
        // Reads up to 1 MiB (1 << 20 bytes) at a time: a 3 MiB file usually takes three full reads
        // and a fourth that returns 0 and ends the loop. A read interrupted by a signal is
        // repeated.
        const ssize_t n = ::read(file->get(), buffer.data(), static_cast<std::size_t>(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if ((error = filecalls::writeAll(out, QByteArrayView(buffer.constData(), n))) != 0)
            break;
    }
    // A copy is a new file: it keeps the label but not the original's creation date.
    if (error == 0)
        error = filecalls::copyUserAttributes(file->get(), out, false);
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (error == 0)
        error = fault(FileStep::copy, to);
    FileResult<void> result = error ? FileResult<void>(failure(error, Op::writing, to))
                                    : moveNoReplace(folder, temporary->name, folder, target->name, to);
    if (!result)
        ::unlinkat(folder, temporary->name.constData(), 0);
    filecalls::releaseTemporary(temporary->name);
    return result;
}

FileResult<void> RootedFolder::removeEmptyFolder(const RootedPath& path) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    if (const int e = fault(FileStep::remove, path))
        return failure(e, Op::writing, path);
    // AT_REMOVEDIR makes this an rmdir: the kernel itself refuses a folder that still has entries,
    // and a file or link too.
    if (::unlinkat(parent->folder.get(), parent->name.constData(), AT_REMOVEDIR) != 0)
        return failure(errno, Op::writing, path);
    return {};
}

// Empties an open folder depth first, since a folder can only be removed once it is empty. It
// stops at the first error, and what was removed by then stays removed. Each level keeps its
// descriptor open while the levels below are emptied.
FileResult<void> RootedFolder::removeContents(int folder, const RootedPath& path) const
{
    const auto names = filecalls::listNames(folder);
    if (!names)
        return failure(errno, Op::writing, path);
    for (const QByteArray& name : *names) {
        // The decoded name serves only the errors; the system calls get the raw bytes, which
        // decoding could change.
        const RootedPath item = path.appending(QString::fromUtf8(name));
        struct stat s {};
        if (::fstatat(folder, name.constData(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished since the listing is what was wanted, so it is no error, here
            // or at the unlink below.
            if (errno == ENOENT)
                continue;
            return failure(errno, Op::writing, item);
        }
        if (S_ISDIR(s.st_mode)) {
            const Descriptor child(openChildFolder(folder, name.constData()));
            if (!child.isOpen())
                return failure(errno, Op::writing, item);
            if (auto inner = removeContents(child.get(), item); !inner)
                return inner;
        }
        if (::unlinkat(folder, name.constData(), S_ISDIR(s.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
            return failure(errno, Op::writing, item);
    }
    return {};
}

FileResult<void> RootedFolder::removeItem(const RootedPath& path) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    if (const int e = fault(FileStep::remove, path))
        return failure(e, Op::writing, path);
    const int folder = parent->folder.get();
    const char* name = parent->name.constData();
    struct stat s {};
    // Unlike inside removeContents, a missing item is an error here, because the caller named it.
    // A link is not seen as a folder, so it is unlinked without being entered.
    if (::fstatat(folder, name, &s, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno, Op::writing, path);
    if (S_ISDIR(s.st_mode)) {
        const Descriptor child(openChildFolder(folder, name));
        if (!child.isOpen())
            return failure(errno, Op::writing, path);
        if (auto inner = removeContents(child.get(), path); !inner)
            return inner;
    }
    if (::unlinkat(folder, name, S_ISDIR(s.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return failure(errno, Op::writing, path);
    return {};
}

FileResult<void> RootedFolder::removeFile(const RootedPath& path) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    if (const int e = fault(FileStep::remove, path))
        return failure(e, Op::writing, path);
    // Without AT_REMOVEDIR the kernel refuses a folder, so no look at the type is needed first.
    if (::unlinkat(parent->folder.get(), parent->name.constData(), 0) != 0)
        return failure(errno, Op::writing, path);
    return {};
}

FileResult<void> RootedFolder::setLabel(const RootedPath& path, int number) const
{
    auto parent = openParent(path, Op::writing);
    if (!parent)
        return Unexpected(parent.error());
    auto file = openRegular(*parent, path, Op::writing);
    if (!file)
        return Unexpected(file.error());
    if (const int e = fault(FileStep::label, path))
        return failure(e, Op::writing, path);
    // Written through the open descriptor, so the label reaches the file that openRegular accepted
    // even if its name is given to another file meanwhile.
    return NoteLabel::write(file->get(), number);
}

}  // namespace pennwick
