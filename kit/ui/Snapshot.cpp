/*
 * Holds a process-wide copy of the command line, answers questions about it and opens emptied
 * settings files. The functions that take a list look at that list alone; their short forms pass
 * them arguments(), which prefers the captured list to Qt's. A capture has to come before the
 * queries that should see it.
 */
#include "kit/ui/Snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <mutex>

namespace pennwick::CorvaloSnapshot {

namespace {
constexpr QStringView kPrefix = u"--snapshot-";

struct Captured {
    std::mutex lock;
    std::optional<QStringList> arguments;
};

Captured& captured()
{
    // Created at the first call, so it is ready however early the arguments are captured.
    static Captured instance;
    return instance;
}
} // namespace

void captureArguments(int argc, const char* const* argv)
{
    QStringList list;
    for (int i = 0; i < argc && argv[i]; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    setArguments(std::move(list));
}

void setArguments(QStringList arguments)
{
    std::lock_guard guard(captured().lock);
    captured().arguments = std::move(arguments);
}

QStringList arguments()
{
    {
        // The list is copied while the lock is held, and the inner scope releases the lock before
        // Qt is asked.
        std::lock_guard guard(captured().lock);
        if (captured().arguments)
            return *captured().arguments;
    }
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

bool has(const QStringList& arguments, QStringView flag)
{
    for (const QString& argument : arguments)
        if (argument == flag)
            return true;
    return false;
}

bool isActive(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(kPrefix))
            return true;
    return false;
}

std::optional<QString> value(const QStringList& arguments, QStringView key)
{
    // For "app --size 40" the key "--size" gives "40"; as the last argument it gives none. The
    // first match decides, and the argument after it is taken even when it looks like a flag.
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (arguments[i] == key)
            return i + 1 < arguments.size() ? std::optional(arguments[i + 1]) : std::nullopt;
    return std::nullopt;
}

bool has(QStringView flag) { return has(arguments(), flag); }
bool isActive() { return isActive(arguments()); }
std::optional<QString> value(QStringView key) { return value(arguments(), key); }

std::unique_ptr<QSettings> defaults(const QString& suiteName, const QString& directory)
{
    const bool unsafe = suiteName.isEmpty() || suiteName.startsWith(u'.') || suiteName.contains(u'/')
        || suiteName.contains(u'\\') || suiteName.contains(QChar(0));
    // Compares with the names set at the time of the call, so the application must set them
    // before.
    const bool usersOwn = suiteName == QCoreApplication::applicationName()
        || suiteName == QCoreApplication::organizationName();
    if (unsafe || usersOwn || directory.isEmpty())
        return nullptr;
    const QString path = QDir(directory).filePath(suiteName + QStringLiteral(".conf"));
    // Removing the file first also drops one that is damaged beyond what clear() reads.
    QFile::remove(path);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->clear();
    // Writes the cleared state out now instead of at a later turn of the event loop.
    settings->sync();
    return settings;
}

std::unique_ptr<QSettings> defaults(const QString& suiteName)
{
    // When the platform reports no such folder the path is empty and the result is null.
    return defaults(suiteName, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace pennwick::CorvaloSnapshot
