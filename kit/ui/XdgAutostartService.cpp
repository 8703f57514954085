/*
 * Keeps a program's start at login as a desktop entry in the autostart folder under the
 * configuration home. Registering builds the whole entry in memory and puts it in place with one
 * commit, unregistering deletes it, and the status is read back from it. No result is remembered
 * between calls, so the file on disk is the only record. These three operations first refuse an
 * empty configuration home or an unfit application id, since both go into the path.
 */
#include "kit/ui/XdgAutostartService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace pennwick {

namespace {
// The status looks at no more than this many bytes of an entry; a key further down has no effect
// on it.
constexpr qint64 kEntryLimit = 64 * 1024;

bool isReservedInExec(QChar ch)
{
    // The percent sign is not listed: it is doubled instead, which needs no quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(ch);
}

bool isSafeFileName(const QString& name)
{
    // The id becomes part of a file name: a slash would lead into another folder, and a leading
    // dot would make a hidden file.
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(QChar(0));
}
} // namespace

QString desktopExecArgument(const QString& argument)
{
    // An empty argument is written as a pair of quotes, or it would vanish from the command line.
    bool needsQuotes = argument.isEmpty();
    for (QChar ch : argument)
        needsQuotes = needsQuotes || isReservedInExec(ch);
    QString out;
    if (needsQuotes)
        out += u'"';
    for (QChar ch : argument) {
        if (ch == u'%')
            out += QStringLiteral("%%");
        else if (needsQuotes && (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\'))
            out += u'\\', out += ch;
        else
            out += ch;
    }
    if (needsQuotes)
        out += u'"';
    return out;
}

QString desktopStringValue(const QString& value)
{
    QString out;
    for (QChar ch : value) {
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else
            out += ch;
    }
    return out;
}

XdgAutostartService::XdgAutostartService(QString configHome, QString applicationId, QString displayName,
                                         QString executable)
    : configHome_(std::move(configHome))
    , applicationId_(std::move(applicationId))
    , displayName_(std::move(displayName))
    , executable_(std::move(executable))
{
}

XdgAutostartService XdgAutostartService::forThisApplication()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QCoreApplication::applicationName();
    const QString name = QGuiApplication::applicationDisplayName();
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), id,
            name.isEmpty() ? id : name, QCoreApplication::applicationFilePath()};
}

QString XdgAutostartService::entryPath() const
{
    return QDir(configHome_).filePath(QStringLiteral("autostart/") + applicationId_ + QStringLiteral(".desktop"));
}

QByteArray XdgAutostartService::entryContent() const
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + desktopStringValue(displayName_) + u'\n';
    // Escaped twice, first as an argument and then as a string value, because a reader undoes the
    // two in the opposite order. The path a$b becomes "a\$b" and then "a\\$b" in the file.
    text += QStringLiteral("Exec=") + desktopStringValue(desktopExecArgument(executable_)) + u'\n';
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

LoginItemStatus XdgAutostartService::status() const
{
    if (!isSafeFileName(applicationId_) || configHome_.isEmpty())
        return LoginItemStatus::notFound;
    QFile file(entryPath());
    // An entry that exists but cannot be opened counts the same as a missing one.
    if (!file.open(QIODevice::ReadOnly))
        return LoginItemStatus::notRegistered;
    bool inEntry = false;
    for (QByteArray line : file.read(kEntryLimit).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Keys count only inside this group; the header of another group ends it.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        // The replacement changes the line itself, so the second comparison also sees it without
        // spaces: "Hidden = true" and "X-GNOME-Autostart-enabled = false" both match.
        if (line.replace(' ', "") == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

std::optional<QString> XdgAutostartService::registerItem()
{
    if (!isSafeFileName(applicationId_) || configHome_.isEmpty())
        return QStringLiteral("The application has no name to register its login item under.");
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("The folder %1 could not be made.").arg(QFileInfo(path).absolutePath());
    // The new text replaces an existing entry only at the commit, so a failure before that leaves
    // the old one whole. Once committed, it also overwrites a switch that had turned the entry
    // off.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray content = entryContent();
    // Flushed before the commit, which does not see the error of bytes it still had to
    // write itself: on a full disk it would leave an empty entry and report success.
    if (file.write(content) != content.size() || !file.flush() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> XdgAutostartService::unregisterItem()
{
    if (!isSafeFileName(applicationId_) || configHome_.isEmpty())
        return QStringLiteral("The application has no name to register its login item under.");
    QFile file(entryPath());
    // With no entry there is nothing to undo, so unregistering twice succeeds.
    if (!file.exists())
        return std::nullopt;
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

} // namespace pennwick
