#include "platform/defaults/SettingsFileCheck.h"

#include "platform/app-log/AppLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennwick {

std::optional<QMetaType::Type> SettingsEntryTypes::typeOf(const QString& key) const
{
    if (const auto it = keys.constFind(key); it != keys.cend())
        return *it;
    for (const auto& [prefix, type] : prefixes)
        if (key.startsWith(prefix))
            return type;
    return std::nullopt;
}

namespace SettingsFileCheck {

namespace {

using Reason = UnusableSettings::Reason;

struct Look {
    Reason reason;
    QString why;
};

// The descriptor is closed however the look ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// QSettings parses a line without "=" as nothing, turns bytes that are not UTF-8 into
// replacement characters and reads what follows a NUL as it likes; its next save writes
// back only what it understood.
bool isEntryLine(QByteArrayView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
        return true;
    if (line.startsWith('['))
        return line.endsWith(']');
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && !line.first(equals).trimmed().isEmpty();
}

// What QSettings reads of `bytes`, entry by entry, checked against the types the program
// writes. Read from a copy, so that the checked bytes are the parsed ones and the settings
// file itself is opened by no one but the check until it is known to be usable.
std::optional<QString> wrongType(const QByteArray& bytes, const SettingsEntryTypes& types)
{
    if (types.keys.isEmpty() && types.prefixes.isEmpty())
        return std::nullopt;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return std::nullopt;
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    if (parsed.status() != QSettings::NoError)
        return QStringLiteral("not in the settings format");
    for (const QString& key : parsed.allKeys()) {
        const auto expected = types.typeOf(key);
        if (expected && parsed.value(key).typeId() != int(*expected))
            return QStringLiteral("an entry of the wrong type: %1").arg(key);
    }
    return std::nullopt;
}

std::optional<Look> look(const QString& path, const SettingsEntryTypes& types)
{
    // Opened without waiting, so that a pipe or a device at the path cannot hold the
    // program, and judged by what was opened rather than by a look at the path before.
    // A link is followed, as QSettings follows it: a settings file kept elsewhere and
    // linked in is the user's choice.
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return std::nullopt;  // missing, or unreadable for QSettings as well
    struct stat facts {};
    if (::fstat(file.fd, &facts) != 0)
        return std::nullopt;
    if (!S_ISREG(facts.st_mode))
        return Look{Reason::notAFile, QStringLiteral("not a regular file")};
    if (facts.st_size > largestFile)
        return Look{Reason::tooLarge, QStringLiteral("larger than %1 bytes").arg(largestFile)};
    QByteArray bytes(largestFile + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + size, std::size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        size += n;
    }
    if (size > largestFile)
        return Look{Reason::tooLarge, QStringLiteral("larger than %1 bytes").arg(largestFile)};
    bytes.truncate(size);
    if (auto why = damage(bytes))
        return Look{Reason::damaged, *why};
    if (auto why = wrongType(bytes, types))
        return Look{Reason::damaged, *why};
    return std::nullopt;
}

// Moves the file aside under its kept name without ever replacing another file; none
// when it cannot be moved.
std::optional<QString> moveAside(const QString& path, const QDateTime& now)
{
    const QByteArray from = QFile::encodeName(path);
    const QString kept = keptName(path, now);
    for (int n = 1; n <= 50; ++n) {
        const QString target = n == 1 ? kept : kept + QStringLiteral("-%1").arg(n);
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        // A file system without the flag: a second name first, which fails rather than
        // replace, then the first name gone.
        if (errno == EINVAL && ::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0)
                return target;
            ::unlink(to.constData());
            return std::nullopt;
        }
        if (errno == EEXIST)
            continue;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> damage(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return QStringLiteral("a NUL byte");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QStringLiteral("bytes that are not UTF-8");
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        ++number;
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (!isEntryLine(line))
            return QStringLiteral("line %1 is not an entry").arg(number);
    }
    return std::nullopt;
}

QString keptName(const QString& path, const QDateTime& now)
{
    return path + QStringLiteral(".unreadable-") + now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

std::optional<UnusableSettings> prepare(const QString& path, const SettingsEntryTypes& types, const QDateTime& now)
{
    const auto found = look(path, types);
    if (!found)
        return std::nullopt;
    const auto kept = moveAside(path, now);
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"settings file set aside: %{public}s: %{public}s",
                               {kept ? QFileInfo(*kept).fileName() : QStringLiteral("not moved"), found->why}));
    return UnusableSettings{found->reason, kept.value_or(QString())};
}

}  // namespace SettingsFileCheck

}  // namespace pennwick
