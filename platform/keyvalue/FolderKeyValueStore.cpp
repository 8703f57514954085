/*
 * Keeps each key in a file of its own and does the file work through a queue whose answer comes
 * either at once or later through a callback. The snapshot is the last known content: each new
 * look is compared with it, and the differences are announced. Writes and removals wait under a
 * ticket until the folder answers. Reads prefer the folder, then a waiting ask, then the snapshot.
 */
#include "platform/keyvalue/FolderKeyValueStore.h"

#include "platform/keyvalue/SyncFolderQueue.h"
#include "platform/keyvalue/SyncFolderWatch.h"

#include <QFileInfo>
#include <QUrl>

namespace pennwick {

namespace {

const QString recordSuffix = QStringLiteral(".record");

SyncFolderQueue& queue() { return SyncFolderQueue::shared(); }

}  // namespace

FolderKeyValueStore::FolderKeyValueStore(QString folder, QObject* parent)
    : KeyValueStore(parent), folder_(std::make_shared<SyncFolder>(std::move(folder)))
{
    // A first look that answers at once fills the snapshot silently; a late one goes through take
    // and is announced as the initial sync.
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
    // The key "a/b" becomes "a%2Fb.record": the slash is encoded, so the name stays a single path
    // part.
    return QString::fromLatin1(QUrl::toPercentEncoding(key)) + recordSuffix;
}

QString FolderKeyValueStore::filePath(const QString& key) const { return folder_->path() + u'/' + fileName(key); }

QString FolderKeyValueStore::keyOfFileName(const QString& fileName)
{
    // Cuts the last seven characters unseen, so the name must end in the suffix; readAll checks
    // that first.
    return QUrl::fromPercentEncoding(fileName.chopped(recordSuffix.size()).toLatin1());
}

std::optional<QByteArray> FolderKeyValueStore::data(const QString& key) const
{
    const auto read = queue().run<std::optional<QByteArray>>(
        [folder = folder_, name = fileName(key)] { return folder->read(name, readLimit, largestRecord); }, nullptr, {});
    // The outer optional says whether the folder answered, the inner one whether it gave bytes. An
    // answer of none is final here and does not fall back to older knowledge.
    if (read)
        return *read;
    // A waiting removal gives none, even while the snapshot still holds the old value.
    if (const auto asked = unsettled_.constFind(key); asked != unsettled_.cend())
        return asked->value;
    const auto known = snapshot_.constFind(key);
    return known == snapshot_.cend() ? std::nullopt : std::optional<QByteArray>(*known);
}

void FolderKeyValueStore::setData(const QString& key, const QByteArray& value)
{
    // Replaced at once, and only when the name holds a regular file or nothing: a link is
    // never written through. A failure is not reported: the next look shows what is there.
    const auto ticket = ask(key, value);
    // Called below when the answer is there, or by the queue when it comes late. A success goes
    // into the snapshot, so that the next look does not announce this store's own write as a
    // change from elsewhere.
    const auto settled = [this, key, value, ticket](bool done) {
        settle(key, ticket);
        if (done)
            remember(key, value);
    };
    const auto written = queue().run<bool>(
        [folder = folder_, name = fileName(key), value] {
            const auto root = folder->open();
            return root && root->replaceFile(RootedPath({name}), value);
        },
        this, settled);
    if (written)
        settled(*written);
}

quint64 FolderKeyValueStore::ask(const QString& key, std::optional<QByteArray> value)
{
    // Cut to what a read would give: 70000 bytes are held as 65537, still one over largestRecord,
    // so a reader can tell that the value is too large.
    if (value)
        value->truncate(readLimit);
    unsettled_.insert(key, {++tickets_, std::move(value)});
    return tickets_;
}

void FolderKeyValueStore::settle(const QString& key, quint64 ticket)
{
    // A later ask of the same key stays until its own answer comes.
    if (const auto asked = unsettled_.constFind(key); asked != unsettled_.cend() && asked->ticket == ticket)
        unsettled_.erase(asked);
}

void FolderKeyValueStore::remember(const QString& key, const QByteArray& value)
{
    // Cut like a read, or a longer value would differ from the file at the next look and be
    // announced.
    snapshot_.insert(key, value.left(readLimit));
    watch();
}

void FolderKeyValueStore::remove(const QString& key)
{
    const auto ticket = ask(key, std::nullopt);
    const auto settled = [this, key, ticket](bool removed) {
        settle(key, ticket);
        if (removed)
            snapshot_.remove(key);
    };
    const auto gone = queue().run<bool>(
        [folder = folder_, name = fileName(key)] {
            const auto root = folder->open();
            if (!root)
                return false;
            const RootedPath path({name});
            const auto facts = root->facts(path);
            // An entry without facts counts as already gone. Anything but a regular file is left
            // in place and its key stays in the snapshot.
            return !facts || (facts->isRegularFile && root->removeFile(path));
        },
        this, settled);
    if (gone)
        settled(*gone);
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
    // Looks both ways: with a=1, b=2 known and b=3, c=4 found, the first loop adds b and c, the
    // second adds the vanished a.
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!snapshot_.contains(it.key()) || snapshot_.value(it.key()) != it.value())
            changed.append(it.key());
    for (auto it = snapshot_.cbegin(); it != snapshot_.cend(); ++it)
        if (!now.contains(it.key()))
            changed.append(it.key());
    // Replaced before the signal, so that a slot calling back into the store is compared with the
    // new content and does not announce the same change again.
    snapshot_ = now;
    watch();
    if (!changed.isEmpty())
        emit changedExternally({{reasonKey, int(reason)}, {changedKeysKey, changed}});
}

FolderKeyValueStore::Records FolderKeyValueStore::readAll(const SyncFolder& folder)
{
    // Stays empty when the folder cannot be opened or listed, which take then announces as the
    // loss of every key in the snapshot.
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
        // A file that gives no bytes, such as one removed since the listing, is left out. A too
        // large one is kept with its first bytes.
        if (const auto bytes = folder.read(entry.name, readLimit, largestRecord))
            all.insert(keyOfFileName(entry.name), *bytes);
    }
    return all;
}

void FolderKeyValueStore::watch()
{
    // The folder's watch sees files come, go and be replaced; each file's own watch sees
    // it changed in place.
    QStringList paths {folder_->path()};
    for (auto it = snapshot_.cbegin(); it != snapshot_.cend(); ++it)
        paths.append(filePath(it.key()));
    // Built anew after each look, because QFileSystemWatcher stops watching a file once it is
    // renamed or removed, and new keys have no watch yet.
    watchExisting(watcher_, paths);
}

}  // namespace pennwick
