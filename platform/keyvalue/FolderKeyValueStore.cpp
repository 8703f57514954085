#include "platform/keyvalue/FolderKeyValueStore.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace pennwick {

namespace {

const QString recordSuffix = QStringLiteral(".record");
const QString accountFileName = QStringLiteral("account");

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
    if (const auto root = folder_.open())
        root->removeLeftoverSaves(RootedPath());
    snapshot_ = readAll();
    onAnyChange(watcher_, this, &FolderKeyValueStore::synchronize);
    watch();
}

QString FolderKeyValueStore::fileName(const QString& key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key)) + recordSuffix;
}

QString FolderKeyValueStore::filePath(const QString& key) const
{
    return folder_.path() + u'/' + fileName(key);
}

QString FolderKeyValueStore::keyOfFileName(const QString& fileName)
{
    return QUrl::fromPercentEncoding(fileName.chopped(recordSuffix.size()).toLatin1());
}

std::optional<QByteArray> FolderKeyValueStore::data(const QString& key) const
{
    return folder_.read(fileName(key), readLimit, largestRecord);
}

void FolderKeyValueStore::setData(const QString& key, const QByteArray& value)
{
    // Replaced at once, and only when the name holds a regular file or nothing: a link is
    // never written through.
    const auto root = folder_.open();
    if (!root || !root->replaceFile(RootedPath({fileName(key)}), value))
        return;  // the store reports nothing; the next look at the folder shows what is there
    snapshot_.insert(key, value.left(readLimit));
    watch();
}

void FolderKeyValueStore::remove(const QString& key)
{
    const auto root = folder_.open();
    if (!root)
        return;
    const RootedPath path({fileName(key)});
    const auto facts = root->facts(path);
    if (!facts || (facts->isRegularFile && root->removeFile(path)))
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
    const auto root = folder_.open();
    if (!root)
        return all;
    const auto entries = root->entries(RootedPath());
    if (!entries)
        return all;
    for (const FolderEntry& entry : *entries) {
        if (!entry.name.endsWith(recordSuffix))
            continue;
        if (!entry.facts.isRegularFile) {
            folder_.passOver(entry.name, QStringLiteral("not a regular file"));
            continue;
        }
        if (const auto bytes = folder_.read(entry.name, readLimit, largestRecord))
            all.insert(keyOfFileName(entry.name), *bytes);
    }
    return all;
}

void FolderKeyValueStore::watch()
{
    // The folder's watch sees files come, go and be replaced; each file's own watch sees
    // it changed in place.
    QStringList paths{folder_.path()};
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
    const auto root = folder_.open();
    if (!root)
        return last_ = std::nullopt;

    // Made whole under a temporary name and moved into place without replacing, which
    // fails when another instance or machine got there first; the winner's token is then
    // the one read.
    (void)root->createFile(RootedPath({accountFileName}),
                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1());
    last_ = readToken();
    watch();
    return last_;
}

std::optional<QByteArray> FolderAccountIdentity::readToken() const
{
    const auto bytes = folder_.read(accountFileName, tokenLimit + 1, tokenLimit);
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
    const QFileInfo info(folder_.path());
    watchExisting(watcher_, {info.absolutePath(), folder_.path(), folder_.path() + u'/' + accountFileName});
}

}  // namespace pennwick
