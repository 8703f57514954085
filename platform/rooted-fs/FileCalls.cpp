#include "platform/rooted-fs/FileCalls.h"

#include "platform/app-log/AppLog.h"
#include "platform/note-label/NoteLabel.h"

#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace pennwick::filecalls {

namespace {

Instant instantOf(const struct statx_timestamp& t)
{
    return Instant::fromNanoseconds(static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec);
}

std::optional<Instant> recordedCreated(int fd)
{
    char value[24];
    const ssize_t n = ::fgetxattr(fd, createdAttribute, value, sizeof value - 1);
    if (n <= 0)
        return std::nullopt;
    value[n] = 0;
    char* end = nullptr;
    errno = 0;
    const long long ns = std::strtoll(value, &end, 10);
    if (errno != 0 || end != value + n)
        return std::nullopt;
    return Instant::fromNanoseconds(ns);
}

// Which of our two attributes an open file may carry, told by one listing of its
// attribute names: most notes carry neither, and then neither value is asked for. A list
// too long for the buffer, or one that cannot be had, leaves both to be asked for.
struct OurAttributes {
    bool created = true;
    bool label = true;
};

OurAttributes ourAttributes(int fd)
{
    char names[512];
    const ssize_t n = ::flistxattr(fd, names, sizeof names);
    if (n < 0)
        return errno == ENOTSUP ? OurAttributes{false, false} : OurAttributes{};
    OurAttributes found{false, false};
    for (const char* name = names; name < names + n; name += std::strlen(name) + 1) {
        found.created = found.created || std::strcmp(name, createdAttribute) == 0;
        found.label = found.label || std::strcmp(name, NoteLabel::attribute) == 0;
    }
    return found;
}

std::mutex temporariesLock;
QSet<QByteArray>& temporariesInUse()
{
    static QSet<QByteArray> names;
    return names;
}

constexpr char temporaryPrefix[] = ".pennwick-save-";
constexpr int temporaryDigits = 16;

}  // namespace

Unexpected<PlatformError> failure(int error, ErrnoErrors::Operation op, const RootedPath& path)
{
    return Unexpected(ErrnoErrors::fromErrno(
        error, op, QStringLiteral("%1: %2").arg(path.description(), QString::fromLocal8Bit(std::strerror(error)))));
}

// Facts from a statx answer; the attributes are read only from a regular file.
EntryFacts factsFrom(const struct statx& s, int openFile)
{
    EntryFacts f;
    f.isDirectory = S_ISDIR(s.stx_mode);
    f.isRegularFile = S_ISREG(s.stx_mode);
    f.isSymbolicLink = S_ISLNK(s.stx_mode);
    f.modified = instantOf(s.stx_mtime);
    f.changed = instantOf(s.stx_ctime);
    f.size = static_cast<std::int64_t>(s.stx_size);
    f.device = (static_cast<std::uint64_t>(s.stx_dev_major) << 32) | s.stx_dev_minor;
    f.inode = s.stx_ino;
    f.names = s.stx_nlink;
    const OurAttributes carried = openFile >= 0 ? ourAttributes(openFile) : OurAttributes{false, false};
    if (carried.created)
        f.created = recordedCreated(openFile);
    if (!f.created && (s.stx_mask & STATX_BTIME))
        f.created = instantOf(s.stx_btime);
    if (carried.label)
        f.label = NoteLabel::read(openFile);
    return f;
}

std::optional<EntryFacts> factsAt(int folder, const char* name, const PrefixRequest* prefix)
{
    struct statx s {};
    const int flags = AT_SYMLINK_NOFOLLOW | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(folder, name, flags, STATX_BASIC_STATS | STATX_BTIME, &s) != 0)
        return std::nullopt;
    if (!S_ISREG(s.stx_mode) || !*name)
        return factsFrom(s, -1);
    // Opening without waiting, so a file swapped for a pipe meanwhile cannot hold us.
    const Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return factsFrom(s, -1);
    auto facts = factsOf(file.get());
    if (facts && prefix)
        *prefix->read = readInto(file.get(), prefix->buffer, facts->size);
    return facts;
}

std::optional<EntryFacts> factsOfListed(int folder, const char* name, unsigned char type, const PrefixRequest* prefix)
{
    if (type == DT_REG && *name) {
        // What the listing called a file may have been replaced since; the open file's own
        // facts tell what was opened, and a link now in its place is not followed.
        const Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.isOpen()) {
            auto facts = factsOf(file.get());
            if (facts && prefix && facts->isRegularFile)
                *prefix->read = readInto(file.get(), prefix->buffer, facts->size);
            if (facts)
                return facts;
        }
    }
    return factsAt(folder, name, prefix);
}

std::optional<EntryFacts> factsOf(int fd)
{
    struct statx s {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &s) != 0)
        return std::nullopt;
    return factsFrom(s, S_ISREG(s.stx_mode) ? fd : -1);
}

Instant createdOf(int fd)
{
    const auto facts = factsOf(fd);
    if (!facts)
        return Instant{};
    return facts->created.value_or(facts->modified);
}

bool setCreated(int fd, Instant created)
{
    const std::string value = std::to_string(created.nanoseconds);
    return ::fsetxattr(fd, createdAttribute, value.data(), value.size(), 0) == 0;
}

namespace {

// The names of the open file's extended attributes; none and errno set when they cannot
// be listed.
std::optional<std::vector<std::string>> attributeNames(int fd)
{
    std::vector<char> names(1024);
    ssize_t length;
    while ((length = ::flistxattr(fd, names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t needed = ::flistxattr(fd, nullptr, 0);
        if (needed < 0)
            return std::nullopt;
        names.resize(static_cast<std::size_t>(needed) + 1);
    }
    if (length < 0)
        return std::nullopt;
    std::vector<std::string> out;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1)
        out.emplace_back(names.data() + at);
    return out;
}

// An attribute's value; none when it is gone or cannot be read.
std::optional<std::vector<char>> attributeValue(int fd, const char* name)
{
    std::vector<char> value;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)  // ERANGE: it grew meanwhile
            return std::nullopt;
    }
    return std::nullopt;
}

constexpr char accessListAttribute[] = "system.posix_acl_access";

// Attributes computed from a file's bytes, which a new text would fail.
bool isBoundToContent(const std::string& name)
{
    return name == "security.ima" || name == "security.evm";
}

// A permission attribute that could not be carried over, said once per name and reason,
// as every autosave would say it again.
void logNotKept(const char* name, int error)
{
    static std::mutex lock;
    static std::set<std::pair<std::string, int>> said;
    {
        const std::lock_guard guard(lock);
        if (!said.emplace(name, error).second)
            return;
    }
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"attribute not kept on save: %{public}s: %{public}s",
                               {name, QString::fromLocal8Bit(std::strerror(error))}));
}

}  // namespace

int copyUserAttributes(int from, int to, bool withCreated)
{
    const auto names = attributeNames(from);
    if (!names)
        return errno == ENOTSUP ? 0 : errno;
    for (const std::string& name : *names) {
        if (name.rfind("user.", 0) != 0)
            continue;
        if (!withCreated && name == createdAttribute)
            continue;
        const auto value = attributeValue(from, name.c_str());
        if (!value)
            continue;  // gone meanwhile
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
            return errno == ENOTSUP ? 0 : errno;
    }
    return 0;
}

void copyAccessAttributes(int from, int to)
{
    const auto names = attributeNames(from);
    if (!names)
        return;
    bool hasAccessList = false;
    for (const std::string& name : *names) {
        const bool accessList = name == accessListAttribute;
        hasAccessList = hasAccessList || accessList;
        if (!accessList && (name.rfind("security.", 0) != 0 || isBoundToContent(name)))
            continue;
        const auto value = attributeValue(from, name.c_str());
        if (!value)
            continue;
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
            logNotKept(name.c_str(), errno);
    }
    // A list the folder hands down to new files is not the note's when the note had none.
    if (!hasAccessList && ::fremovexattr(to, accessListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
        logNotKept(accessListAttribute, errno);
}

std::optional<std::vector<QByteArray>> listNames(int folder)
{
    auto listed = listTyped(folder);
    if (!listed)
        return std::nullopt;
    std::vector<QByteArray> out;
    out.reserve(listed->size());
    for (ListedName& entry : *listed)
        out.push_back(std::move(entry.first));
    return out;
}

std::optional<std::vector<ListedName>> listTyped(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Read straight into a buffer on the stack: a directory stream takes a fresh 32 KB
    // block of the heap for every folder, and the pages it touches cost more to fault in
    // than reading a small folder's names does.
    alignas(dirent64) char buffer[8192];
    std::vector<ListedName> out;
    int error = 0;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            out.emplace_back(QByteArray(name), e->d_type);
        }
    }
    ::close(fd);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return out;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

std::optional<qint64> readInto(int fd, std::span<char> buffer, std::optional<qint64> size)
{
    const auto limit = static_cast<qint64>(buffer.size());
    qint64 got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, buffer.data() + got, static_cast<std::size_t>(limit - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
        // All the file had when it was measured: asking again would only find its end.
        if (size && got >= *size)
            break;
    }
    return got;
}

std::optional<QByteArray> readUpTo(int fd, qint64 limit, std::optional<qint64> size)
{
    // A short read, such as a note's first bytes, goes through the stack, so the array
    // kept is only as long as what was read.
    constexpr qint64 shortRead = 16 * 1024;
    if (limit <= shortRead) {
        char buffer[shortRead];
        const std::optional<qint64> got = readInto(fd, std::span(buffer, static_cast<std::size_t>(limit)), size);
        if (!got)
            return std::nullopt;
        return QByteArray(buffer, *got);
    }
    QByteArray out;
    constexpr qint64 chunk = 1 << 16;
    while (out.size() < limit) {
        const qint64 want = std::min(chunk, limit - out.size());
        const qsizetype at = out.size();
        out.resize(at + want);
        const ssize_t n = ::read(fd, out.data() + at, static_cast<std::size_t>(want));
        if (n < 0) {
            if (errno == EINTR) {
                out.resize(at);
                continue;
            }
            return std::nullopt;
        }
        out.resize(at + n);
        if (n == 0)
            break;
    }
    return out;
}

std::optional<Temporary> createTemporary(int folder, int mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray name = temporaryPrefix;
        name += QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                    .rightJustified(temporaryDigits, '0');
        {
            const std::lock_guard lock(temporariesLock);
            if (temporariesInUse().contains(name))
                continue;
            temporariesInUse().insert(name);
        }
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Held until the file is closed, by the kernel, so a leftover of a save whose
            // program died is told from a save still being written, whatever its age.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return Temporary{Descriptor(fd), name};
        }
        const int error = errno;
        releaseTemporary(name);
        if (error != EEXIST) {
            errno = error;
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

int takeFreeName(int folder, const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system that cannot rename without replacing: a new link never replaces.
    if (::linkat(folder, from.constData(), folder, to.constData(), 0) != 0)
        return errno;
    ::unlinkat(folder, from.constData(), 0);
    return 0;
}

bool reserveTemporary(const QByteArray& name)
{
    const std::lock_guard lock(temporariesLock);
    if (temporariesInUse().contains(name))
        return false;
    temporariesInUse().insert(name);
    return true;
}

void releaseTemporary(const QByteArray& name)
{
    const std::lock_guard lock(temporariesLock);
    temporariesInUse().remove(name);
}

bool isTemporaryInUse(const QByteArray& name)
{
    const std::lock_guard lock(temporariesLock);
    return temporariesInUse().contains(name);
}

bool isTemporaryName(QByteArrayView name)
{
    constexpr qsizetype prefix = sizeof temporaryPrefix - 1;
    if (name.size() != prefix + temporaryDigits || !name.startsWith(QByteArrayView(temporaryPrefix, prefix)))
        return false;
    for (qsizetype i = prefix; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

namespace {

// A save then goes on without knowing whether another program still writes into the old
// file; each reason is said once, not at every save.
void tellLeaseRefused(int error)
{
    static std::mutex lock;
    static std::set<int> said;
    {
        const std::lock_guard guard(lock);
        if (!said.insert(error).second)
            return;
    }
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"no read lease on a replaced file, its writers not awaited: %{public}s (errno %d)",
                               {QString::fromLocal8Bit(std::strerror(error)), error}));
}

}  // namespace

bool awaitNoWriters(int fd, std::chrono::milliseconds patience)
{
    // Only a file nobody can open by name any more: a lease on it cannot be broken by a
    // newcomer, whose break would signal this process.
    struct stat s {};
    if (::fstat(fd, &s) != 0 || s.st_nlink != 0)
        return false;
    // A read lease is refused while any descriptor of the file is open for writing, which
    // is the one way to learn that another program may still write into it.
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            return true;
        }
        const int error = errno;
        if (error != EAGAIN || std::chrono::steady_clock::now() >= until) {
            tellLeaseRefused(error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace pennwick::filecalls
