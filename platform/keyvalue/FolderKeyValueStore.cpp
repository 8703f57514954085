#include "platform/keyvalue/FolderKeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace pennwick {

namespace {

const QString recordSuffix = QStringLiteral(".record");
const QString accountFileName = QStringLiteral("account");

std::optional<QByteArray> readCapped(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(limit);
}

// Adds the paths that exist and are not watched yet. A file replaced by a rename loses
// its watch, so callers hand over their whole list after every look.
void watchExisting(QFileSystemWatcher& watcher, const QStringList& paths)
{
    const QStringList watched = watcher.files() + watcher.directories();
    QStringList missing;
    for (const auto& p : paths)
        if (!watched.contains(p) && QFileInfo::exists(p))
            missing.append(p);
    if (!missing.isEmpty())
        watcher.addPaths(missing);
}

template <typename Receiver>
void onAnyChange(QFileSystemWatcher& watcher, Receiver* receiver, void (Receiver::*look)())
{
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, receiver, [receiver, look] { (receiver->*look)(); });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, receiver, [receiver, look] { (receiver->*look)(); });
}

}  // namespace

FolderKeyValueStore::FolderKeyValueStore(QString folder, QObject* parent)
    : KeyValueStore(parent), folder_(std::move(folder))
{
    snapshot_ = readAll();
    onAnyChange(watcher_, this, &FolderKeyValueStore::synchronize);
    watch();
}

QString FolderKeyValueStore::filePath(const QString& key) const
{
    return folder_ + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(key)) + recordSuffix;
}

QString FolderKeyValueStore::keyOfFileName(const QString& fileName)
{
    return QUrl::fromPercentEncoding(fileName.chopped(recordSuffix.size()).toLatin1());
}

std::optional<QByteArray> FolderKeyValueStore::data(const QString& key) const
{
    return readCapped(filePath(key), readLimit);
}

void FolderKeyValueStore::setData(const QString& key, const QByteArray& value)
{
    QSaveFile file(filePath(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(value) != value.size() || !file.commit())
        return;  // the store reports nothing; the next look at the folder shows what is there
    snapshot_.insert(key, value.left(readLimit));
    watch();
}

void FolderKeyValueStore::remove(const QString& key)
{
    if (QFile::remove(filePath(key)) || !QFileInfo::exists(filePath(key)))
        snapshot_.remove(key);
}

void FolderKeyValueStore::synchronize()
{
    const auto now = readAll();
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!snapshot_.contains(it.key()) || snapshot_.value(it.key()) != it.value())
            changed.append(it.key());
    for (auto it = snapshot_.cbegin(); it != snapshot_.cend(); ++it)
        if (!now.contains(it.key()))
            changed.append(it.key());
    snapshot_ = now;
    watch();
    if (!changed.isEmpty())
        emit changedExternally({{reasonKey, int(serverChange)}, {changedKeysKey, changed}});
}

QMap<QString, QByteArray> FolderKeyValueStore::readAll() const
{
    QMap<QString, QByteArray> all;
    const QDir dir(folder_);
    for (const auto& name : dir.entryList({u'*' + recordSuffix}, QDir::Files | QDir::Hidden)) {
        if (const auto bytes = readCapped(dir.filePath(name), readLimit))
            all.insert(keyOfFileName(name), *bytes);
    }
    return all;
}

void FolderKeyValueStore::watch()
{
    // The folder's watch sees files come, go and be replaced; each file's own watch sees
    // it changed in place.
    QStringList paths{folder_};
    for (auto it = snapshot_.cbegin(); it != snapshot_.cend(); ++it)
        paths.append(filePath(it.key()));
    watchExisting(watcher_, paths);
}

FolderAccountIdentity::FolderAccountIdentity(QString folder, QObject* parent)
    : AccountIdentitySource(parent), folder_(std::move(folder))
{
    last_ = readToken();
    onAnyChange(watcher_, this, &FolderAccountIdentity::recheck);
    watch();
}

std::optional<QByteArray> FolderAccountIdentity::token()
{
    if (auto existing = readToken()) {
        last_ = existing;
        return existing;
    }
    if (!QFileInfo(folder_).isDir())
        return last_ = std::nullopt;

    // Made under a temporary name and linked into place, which fails when another
    // instance or machine got there first; the winner's token is then the one read.
    const QString path = folder_ + u'/' + accountFileName;
    const QString temporary = path + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QFile file(temporary);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1());
    }
    ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
    QFile::remove(temporary);
    last_ = readToken();
    watch();
    return last_;
}

std::optional<QByteArray> FolderAccountIdentity::readToken() const
{
    const auto bytes = readCapped(folder_ + u'/' + accountFileName, tokenLimit + 1);
    if (!bytes)
        return std::nullopt;
    const QByteArray token = bytes->trimmed();
    if (token.isEmpty() || bytes->size() > tokenLimit)
        return std::nullopt;
    return token;
}

void FolderAccountIdentity::recheck()
{
    watch();
    const auto now = readToken();
    if (now == last_)
        return;
    last_ = now;
    emit identityChanged();
}

void FolderAccountIdentity::watch()
{
    // The parent shows the folder coming and going; the folder shows the account file
    // coming and going; the file shows it changing in place.
    const QFileInfo info(folder_);
    watchExisting(watcher_, {info.absolutePath(), folder_, folder_ + u'/' + accountFileName});
}

}  // namespace pennwick
