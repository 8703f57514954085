#include "platform/keyvalue/FolderKeyValueStore.h"

#include "platform/keyvalue/SyncFolderQueue.h"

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

SyncFolderQueue& queue() { return SyncFolderQueue::shared(); }

}  // namespace

FolderKeyValueStore::FolderKeyValueStore(QString folder, QObject* parent)
    : KeyValueStore(parent), folder_(std::make_shared<SyncFolder>(std::move(folder)))
{
    const auto first = queue().run<Records>(
        [folder = folder_] {
            if (const auto root = folder->open())
                root->removeLeftoverSaves(RootedPath());
            return readAll(*folder);
        },
        this, [this](const Records& now) { take(now, initialSync); });
    if (first)
        snapshot_ = *first;
    onAnyChange(watcher_, this, &FolderKeyValueStore::synchronize);
    watch();
}

QString FolderKeyValueStore::fileName(const QString& key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key)) + recordSuffix;
}

QString FolderKeyValueStore::filePath(const QString& key) const
{
    return folder_->path() + u'/' + fileName(key);
}

QString FolderKeyValueStore::keyOfFileName(const QString& fileName)
{
    return QUrl::fromPercentEncoding(fileName.chopped(recordSuffix.size()).toLatin1());
}

std::optional<QByteArray> FolderKeyValueStore::data(const QString& key) const
{
    const auto read = queue().run<std::optional<QByteArray>>(
        [folder = folder_, name = fileName(key)] { return folder->read(name, readLimit, largestRecord); }, nullptr,
        {});
    if (read)
        return *read;
    const auto known = snapshot_.constFind(key);
    return known == snapshot_.cend() ? std::nullopt : std::optional<QByteArray>(*known);
}

void FolderKeyValueStore::setData(const QString& key, const QByteArray& value)
{
    // Replaced at once, and only when the name holds a regular file or nothing: a link is
    // never written through. A failure is not reported: the next look shows what is there.
    const auto written = queue().run<bool>(
        [folder = folder_, name = fileName(key), value] {
            const auto root = folder->open();
            return root && root->replaceFile(RootedPath({name}), value);
        },
        this, [this, key, value](bool done) {
            if (done)
                remember(key, value);
        });
    if (written && *written)
        remember(key, value);
}

void FolderKeyValueStore::remember(const QString& key, const QByteArray& value)
{
    snapshot_.insert(key, value.left(readLimit));
    watch();
}

void FolderKeyValueStore::remove(const QString& key)
{
    const auto gone = queue().run<bool>(
        [folder = folder_, name = fileName(key)] {
            const auto root = folder->open();
            if (!root)
                return false;
            const RootedPath path({name});
            const auto facts = root->facts(path);
            return !facts || (facts->isRegularFile && root->removeFile(path));
        },
        this, [this, key](bool removed) {
            if (removed)
                snapshot_.remove(key);
        });
    if (gone && *gone)
        snapshot_.remove(key);
}

void FolderKeyValueStore::synchronize()
{
    const auto now = queue().run<Records>([folder = folder_] { return readAll(*folder); }, this,
                                          [this](const Records& late) { take(late, serverChange); });
    if (now)
        take(*now, serverChange);
}

void FolderKeyValueStore::take(const Records& now, Reason reason)
{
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
        emit changedExternally({{reasonKey, int(reason)}, {changedKeysKey, changed}});
}

FolderKeyValueStore::Records FolderKeyValueStore::readAll(const SyncFolder& folder)
{
    Records all;
    const auto root = folder.open();
    if (!root)
        return all;
    const auto entries = root->entries(RootedPath());
    if (!entries)
        return all;
    for (const FolderEntry& entry : *entries) {
        if (!entry.name.endsWith(recordSuffix))
            continue;
        if (!entry.facts.isRegularFile) {
            folder.passOver(entry.name, QStringLiteral("not a regular file"));
            continue;
        }
        if (const auto bytes = folder.read(entry.name, readLimit, largestRecord))
            all.insert(keyOfFileName(entry.name), *bytes);
    }
    return all;
}

void FolderKeyValueStore::watch()
{
    // The folder's watch sees files come, go and be replaced; each file's own watch sees
    // it changed in place.
    QStringList paths{folder_->path()};
    for (auto it = snapshot_.cbegin(); it != snapshot_.cend(); ++it)
        paths.append(filePath(it.key()));
    watchExisting(watcher_, paths);
}

FolderAccountIdentity::FolderAccountIdentity(QString folder, QObject* parent)
    : AccountIdentitySource(parent), folder_(std::make_shared<SyncFolder>(std::move(folder)))
{
    const auto first = queue().run<std::optional<QByteArray>>([folder = folder_] { return readToken(*folder); }, this,
                                                              [this](const auto& token) { settle(token); });
    if (first)
        last_ = *first;
    onAnyChange(watcher_, this, &FolderAccountIdentity::recheck);
    watch();
}

std::optional<QByteArray> FolderAccountIdentity::token()
{
    const auto found = queue().run<std::optional<QByteArray>>(
        [folder = folder_]() -> std::optional<QByteArray> {
            if (auto existing = readToken(*folder))
                return existing;
            const auto root = folder->open();
            if (!root)
                return std::nullopt;
            // Made whole under a temporary name and moved into place without replacing,
            // which fails when another instance or machine got there first; the winner's
            // token is then the one read.
            (void)root->createFile(RootedPath({accountFileName}),
                                   QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1());
            return readToken(*folder);
        },
        this, [this](const auto& token) { settle(token); });
    if (!found)
        return last_;
    last_ = *found;
    watch();
    return last_;
}

std::optional<QByteArray> FolderAccountIdentity::readToken(const SyncFolder& folder)
{
    const auto bytes = folder.read(accountFileName, tokenLimit + 1, tokenLimit);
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
    const auto now = queue().run<std::optional<QByteArray>>([folder = folder_] { return readToken(*folder); }, this,
                                                            [this](const auto& token) { settle(token); });
    if (now)
        settle(*now);
}

void FolderAccountIdentity::settle(const std::optional<QByteArray>& token)
{
    if (token == last_)
        return;
    last_ = token;
    watch();
    emit identityChanged();
}

void FolderAccountIdentity::watch()
{
    // The parent shows the folder coming and going; the folder shows the account file
    // coming and going; the file shows it changing in place.
    const QFileInfo info(folder_->path());
    watchExisting(watcher_, {info.absolutePath(), folder_->path(), folder_->path() + u'/' + accountFileName});
}

}  // namespace pennwick
