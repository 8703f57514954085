/*
 * Opens a folder once and answers lookups, listings and reads below it relative to that held
 * descriptor. A path is first split into encoded components; openBeneath walks them, and most
 * readers open the parent folder this way and then the last name within it. Failures travel as an
 * errno turned into a platform error, so errno must be read before another call can change it.
 * Injected faults are asked at fixed points along the same route and give the errors a real
 * refusal would.
 */
#include "platform/rooted-fs/RootedFolder.h"

#include "core/text/Utf8.h"
#include "platform/rooted-fs/FileCalls.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <limits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pennwick {

using Op = ErrnoErrors::Operation;
using filecalls::failure;

namespace {

// Joins with single slashes and no leading one, so the result stays relative to the descriptor it
// is resolved from: {"a", "b"} gives "a/b".
QByteArray joined(const std::vector<QByteArray>& components)
{
    QByteArray out;
    for (const QByteArray& c : components) {
        if (!out.isEmpty())
            out += '/';
        out += c;
    }
    return out;
}

// Here no system call failed, so there is no errno to translate. Any operation other than reading
// is reported as a write with an invalid file name.
Unexpected<PlatformError> invalidName(Op op, const RootedPath& path)
{
    // A component that could step out of the folder, or that no file can be named.
    return Unexpected(FileError::make(op == Op::reading ? FileError::fileReadUnknown : FileError::fileWriteInvalidFileName,
                                      QStringLiteral("%1: not a plain name").arg(path.description())));
}

}  // namespace

// The path itself may lead through links; from here on only the opened descriptor counts, so
// renaming the folder does not redirect later lookups. The canonical path is kept for isInPlace,
// and when realpath fails the path as given stands in for it.
FileResult<std::shared_ptr<RootedFolder>> RootedFolder::open(const QString& path, Resolution resolution)
{
    const QByteArray encoded = QFile::encodeName(path);
    Descriptor root(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isOpen())
        return failure(errno, Op::reading, RootedPath({path}));
    char resolved[PATH_MAX];
    const QString canonical = ::realpath(encoded.constData(), resolved) ? QFile::decodeName(resolved) : path;
    return std::shared_ptr<RootedFolder>(new RootedFolder(std::move(root), canonical, resolution));
}

RootedFolder::RootedFolder(Descriptor root, QString canonical, Resolution resolution)
    : root_(std::move(root)), canonical_(std::move(canonical)), resolution_(resolution)
{
}

// Compares the folder held open with whatever now bears its canonical path. A folder moved away
// and replaced by a new one at the same path differs in inode, so the answer is false, as it is
// when either stat fails.
bool RootedFolder::isInPlace() const
{
    struct stat held {};
    struct stat named {};
    if (::fstat(root_.get(), &held) != 0 || ::stat(QFile::encodeName(canonical_).constData(), &named) != 0)
        return false;
    // A deleted folder stays readable through its descriptor until it is closed.
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_nlink > 0;
}

// The function is stored before the flag is raised, so a thread that sees the flag also finds the
// function. The flag is never lowered: after an empty function is set, fault() takes the lock,
// finds nothing and answers 0.
void RootedFolder::setFaults(FileFaults faults)
{
    const std::lock_guard lock(faultsLock_);
    faults_ = faults ? std::make_shared<const FileFaults>(std::move(faults)) : nullptr;
    if (faults_)
        faulty_.store(true, std::memory_order_release);
}

// Without faults ever set, this costs one atomic load. Otherwise the pointer is copied under the
// lock and called outside it: the function stays alive even if setFaults replaces it meanwhile,
// and it may call setFaults itself without a deadlock.
int RootedFolder::fault(FileStep step, const RootedPath& path) const
{
    if (!faulty_.load(std::memory_order_acquire))
        return 0;
    std::shared_ptr<const FileFaults> faults;
    {
        const std::lock_guard lock(faultsLock_);
        faults = faults_;
    }
    return faults ? (*faults)(step, path) : 0;
}

// Returns a descriptor the caller owns, or -1 with errno set. Components must already be plain
// names, because the walk below opens each one as it stands and has no check of its own for "..".
int RootedFolder::openBeneath(const std::vector<QByteArray>& components, int flags) const
{
    flags |= O_CLOEXEC;
    // Opening "." gives a descriptor with its own read position; a duplicate of root_ would share
    // one, and two listings of the root would disturb each other.
    if (components.empty())
        return ::openat(root_.get(), ".", flags);
    if (resolution_ == Resolution::kernel) {
        struct open_how how {};
        how.flags = static_cast<std::uint64_t>(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const QByteArray path = joined(components);
        // Four tries at most, so a tree that is renamed constantly ends in EAGAIN instead of an
        // endless loop.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const long fd = ::syscall(SYS_openat2, root_.get(), path.constData(), &how, sizeof how);
            if (fd >= 0)
                return static_cast<int>(fd);
            // EAGAIN: a rename raced the lookup; ENOSYS: a kernel without openat2.
            if (errno != EAGAIN)
                break;
        }
        // Only a missing system call leads on to the walk below. Any other error is the kernel's
        // answer, a refused link included, and must not be tried again by other means.
        if (errno != ENOSYS)
            return -1;
    }
    // One component at a time, each opened without following a link.
    Descriptor at;
    // For "a/b/c", "a" and "b" are opened as folders only to reach the next name, and "c" gets the
    // caller's flags. Each step starts from the folder just opened, so a rename elsewhere in the
    // path cannot lead the walk astray.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const int from = at.isOpen() ? at.get() : root_.get();
        const int fd = ::openat(from, components[i].constData(),
                                last ? flags | O_NOFOLLOW : O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Saved because the fstatat below may overwrite it. ELOOP is also what openat2 answers
            // for a refused link, so callers see one error for both ways of resolving.
            const int error = errno;
            struct stat s {};
            // A link asked to be a folder answers "not a folder"; it is a link all the same.
            if (error == ENOTDIR && ::fstatat(from, components[i].constData(), &s, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(s.st_mode))
                errno = ELOOP;
            else
                errno = error;
            return -1;
        }
        at = Descriptor(fd);
    }
    return at.release();
}

FileResult<Descriptor> RootedFolder::openFolder(const RootedPath& path, Op op) const
{
    const auto components = path.encoded();
    if (!components)
        return invalidName(op, path);
    if (const int e = fault(FileStep::open, path))
        return failure(e, op, path);
    Descriptor fd(openBeneath(*components, O_RDONLY | O_DIRECTORY));
    if (!fd.isOpen())
        return failure(errno, op, path);
    return fd;
}

// Splits a path into its open parent folder and its last name: "a/b.txt" gives the folder "a" and
// "b.txt", while "b.txt" alone leaves no parent components and opens the root. The root has no
// last name and is refused before `end() - 1` is reached.
FileResult<RootedFolder::Parent> RootedFolder::openParent(const RootedPath& path, Op op) const
{
    if (path.isRoot())
        return invalidName(op, path);
    const auto components = path.encoded();
    if (!components)
        return invalidName(op, path);
    if (const int e = fault(FileStep::open, path))
        return failure(e, op, path);
    std::vector<QByteArray> parent(components->begin(), components->end() - 1);
    Descriptor fd(openBeneath(parent, O_RDONLY | O_DIRECTORY));
    if (!fd.isOpen())
        return failure(errno, op, path);
    return Parent{std::move(fd), components->back()};
}

FileResult<Descriptor> RootedFolder::openRegular(const Parent& parent, const RootedPath& path, Op op) const
{
    // Without waiting: opening a pipe for reading would block until a writer came.
    Descriptor fd(::openat(parent.folder.get(), parent.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return failure(errno, op, path);
    struct stat s {};
    // The type is asked of the open file, not of its name, so what is checked is what will be read
    // even if the name changes hands. A folder answers EISDIR, a pipe or device EINVAL.
    if (::fstat(fd.get(), &s) != 0)
        return failure(errno, op, path);
    if (!S_ISREG(s.st_mode))
        return failure(S_ISDIR(s.st_mode) ? EISDIR : EINVAL, op, path);
    return fd;
}

FileResult<EntryFacts> RootedFolder::facts(const RootedPath& path) const
{
    if (path.isRoot()) {
        auto folder = openFolder(path, Op::reading);
        if (!folder)
            return Unexpected(folder.error());
        // An empty name asks for the facts of the open folder itself.
        if (auto f = filecalls::factsAt(folder->get(), ""))
            return *f;
        return failure(errno, Op::reading, path);
    }
    auto parent = openParent(path, Op::reading);
    if (!parent)
        return Unexpected(parent.error());
    if (auto f = filecalls::factsAt(parent->folder.get(), parent->name.constData()))
        return *f;
    return failure(errno, Op::reading, path);
}

// The descriptor is handed on together with the names, so later lookups of those names go to the
// very folder that was listed.
FileResult<RootedFolder::Listing> RootedFolder::list(const RootedPath& folder) const
{
    auto fd = openFolder(folder, Op::reading);
    if (!fd)
        return Unexpected(fd.error());
    if (const int e = fault(FileStep::list, folder))
        return failure(e, Op::reading, folder);
    auto names = filecalls::listTyped(fd->get());
    if (!names)
        return failure(errno, Op::reading, folder);
    return Listing{std::move(*fd), std::move(*names)};
}

// One statx call with nothing opened; -1 tells factsFrom to leave the attributes out. The root, an
// unencodable path and any failure all give none, and no injected fault is asked.
std::optional<EntryFacts> RootedFolder::plainFacts(const RootedPath& path) const
{
    const auto components = path.encoded();
    if (!components || components->empty())
        return std::nullopt;
    QByteArray joined;
    for (const QByteArray& component : *components) {
        if (!joined.isEmpty())
            joined += '/';
        joined += component;
    }
    struct statx s {};
    if (::statx(root_.get(), joined.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &s) != 0)
        return std::nullopt;
    return filecalls::factsFrom(s, -1);
}

// Names that are not valid UTF-8 are kept apart, in a lossy form with replacement characters: fit
// for showing, not for finding the file again.
FileResult<FolderNames> RootedFolder::names(const RootedPath& folder) const
{
    auto listing = list(folder);
    if (!listing)
        return Unexpected(listing.error());
    FolderNames out;
    for (const auto& [name, type] : listing->names) {
        if (auto text = utf8::decode(name))
            out.names.append(*text);
        else
            out.undecodable.append(QString::fromUtf8(name));
    }
    return out;
}

FileResult<std::vector<FolderEntry>> RootedFolder::entries(const RootedPath& folder) const
{
    // With no `wanted` function no prefix is read, so an empty buffer is enough.
    return entries(folder, 0, {});
}

FileResult<std::vector<FolderEntry>> RootedFolder::entries(const RootedPath& folder, qint64 length,
                                                           const std::function<bool(QStringView)>& wanted) const
{
    auto listed = listFolder(folder);
    if (!listed)
        return Unexpected(listed.error());
    std::vector<FolderEntry> out;
    out.reserve(listed->size());
    // One buffer serves all entries, and a negative length counts as zero.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<qint64>(length, 0)));
    for (std::size_t i = 0; i < listed->size(); ++i)
        if (auto entry = listed->entry(i, buffer, wanted)) {
            std::optional<QByteArray> prefix;
            // The entry's prefix only points into the shared buffer, which the next entry may
            // overwrite, so it is copied out here.
            if (entry->prefix)
                prefix = entry->prefix->toByteArray();
            out.push_back(FolderEntry{std::move(entry->name), entry->facts, std::move(prefix)});
        }
    return out;
}

FileResult<RootedFolder::ListedFolder> RootedFolder::listFolder(const RootedPath& folder) const
{
    auto listing = list(folder);
    if (!listing)
        return Unexpected(listing.error());
    return ListedFolder(*this, folder, std::move(*listing));
}

// Facts are fetched now, not when the folder was listed, so a file removed since then gives none.
// An undecodable name gives none too. The returned prefix is a view into `buffer` and holds only
// until the caller reuses it.
std::optional<ListedEntry> RootedFolder::ListedFolder::entry(std::size_t index, std::span<char> buffer,
                                                             const std::function<bool(QStringView)>& wanted) const
{
    const auto& [name, type] = listing_.names[index];
    auto text = utf8::decode(name);
    if (!text)
        return std::nullopt;
    std::optional<qint64> read;
    const filecalls::PrefixRequest request{buffer, &read};
    // The flag is looked at first so that the entry's path is built only when faults may be set. A
    // fault here costs the entry its prefix, not its facts.
    const bool wantsPrefix = wanted && wanted(*text)
                             && (!owner_->faulty_.load(std::memory_order_acquire)
                                 || owner_->fault(FileStep::read, path_.appending(*text)) == 0);
    auto facts = filecalls::factsOfListed(listing_.folder.get(), name.constData(), type, wantsPrefix ? &request : nullptr);
    if (!facts)
        return std::nullopt;
    std::optional<QByteArrayView> prefix;
    // A prefix that is present but empty means the file was read and had no bytes, or the buffer
    // had no room; an absent one means it was not asked for or could not be read.
    if (read)
        prefix = QByteArrayView(buffer.data(), *read);
    return ListedEntry{std::move(*text), *facts, prefix};
}

FileResult<FileContents> RootedFolder::read(const RootedPath& path, qint64 cap) const
{
    auto parent = openParent(path, Op::reading);
    if (!parent)
        return Unexpected(parent.error());
    auto fd = openRegular(*parent, path, Op::reading);
    if (!fd)
        return Unexpected(fd.error());
    // The facts are taken before the bytes. A write landing in between leaves older facts with
    // newer bytes, so a later comparison can still notice the change.
    auto facts = filecalls::factsOf(fd->get());
    if (!facts)
        return failure(errno, Op::reading, path);
    if (facts->size > cap)
        return failure(EFBIG, Op::reading, path);
    if (const int e = fault(FileStep::read, path))
        return failure(e, Op::reading, path);
    // One byte beyond the cap tells a file that grew since it was measured.
    auto bytes = filecalls::readUpTo(fd->get(), cap < std::numeric_limits<qint64>::max() ? cap + 1 : cap);
    if (!bytes)
        return failure(errno, Op::reading, path);
    if (bytes->size() > cap)
        return failure(EFBIG, Op::reading, path);
    return FileContents{std::move(*bytes), *facts};
}

// Like read() but without facts: the whole path is opened in one lookup instead of parent first,
// then name. A link as the last component is refused under either way of resolving.
FileResult<QByteArray> RootedFolder::readBytes(const RootedPath& path, qint64 cap) const
{
    if (path.isRoot())
        return invalidName(Op::reading, path);
    const auto components = path.encoded();
    if (!components)
        return invalidName(Op::reading, path);
    if (const int e = fault(FileStep::open, path))
        return failure(e, Op::reading, path);
    // Without waiting: opening a pipe for reading would block until a writer came.
    const Descriptor fd(openBeneath(*components, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.isOpen())
        return failure(errno, Op::reading, path);
    struct stat s {};
    if (::fstat(fd.get(), &s) != 0)
        return failure(errno, Op::reading, path);
    if (!S_ISREG(s.st_mode))
        return failure(S_ISDIR(s.st_mode) ? EISDIR : EINVAL, Op::reading, path);
    if (s.st_size > cap)
        return failure(EFBIG, Op::reading, path);
    if (const int e = fault(FileStep::read, path))
        return failure(e, Op::reading, path);
    // One byte beyond the cap tells a file that grew since it was measured.
    auto bytes = filecalls::readUpTo(fd.get(), cap < std::numeric_limits<qint64>::max() ? cap + 1 : cap);
    if (!bytes)
        return failure(errno, Op::reading, path);
    if (bytes->size() > cap)
        return failure(EFBIG, Op::reading, path);
    return std::move(*bytes);
}

FileResult<Descriptor> RootedFolder::openForReading(const RootedPath& path) const
{
    auto parent = openParent(path, Op::reading);
    if (!parent)
        return Unexpected(parent.error());
    auto fd = openRegular(*parent, path, Op::reading);
    // A read fault is asked only once the file is open, so a real opening error comes first.
    if (fd)
        if (const int e = fault(FileStep::read, path))
            return failure(e, Op::reading, path);
    return fd;
}

// A file larger than `length` is no error here, and a shorter one gives all it has.
FileResult<QByteArray> RootedFolder::readPrefix(const RootedPath& path, qsizetype length) const
{
    auto parent = openParent(path, Op::reading);
    if (!parent)
        return Unexpected(parent.error());
    auto fd = openRegular(*parent, path, Op::reading);
    if (!fd)
        return Unexpected(fd.error());
    if (const int e = fault(FileStep::read, path))
        return failure(e, Op::reading, path);
    auto bytes = filecalls::readUpTo(fd->get(), length);
    if (!bytes)
        return failure(errno, Op::reading, path);
    return std::move(*bytes);
}

// Asks with the effective user's rights, the ones opening would be judged by. Every failure on the
// way, a missing parent included, counts as not writable; the answer may be outdated by the time
// of a write.
bool RootedFolder::isWritable(const RootedPath& path) const
{
    if (fault(FileStep::access, path) != 0)
        return false;
    if (path.isRoot())
        return ::faccessat(root_.get(), ".", W_OK, AT_EACCESS) == 0;
    auto parent = openParent(path, Op::reading);
    if (!parent)
        return false;
    return ::faccessat(parent->folder.get(), parent->name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// Covers both kinds of hidden file a save can leave behind: its temporary file and the copy kept
// while a linked note is rewritten.
bool RootedFolder::isSaveLeftoverName(QByteArrayView name)
{
    return filecalls::isTemporaryName(name) || isLinkCopyName(name);
}

}  // namespace pennwick
