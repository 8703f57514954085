#pragma once

#include "platform/keyvalue/KeyValueStore.h"
#include "platform/keyvalue/SyncFolder.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QMap>

namespace pennwick {

// A shared store kept in a folder that the user's own file-sync tool carries between
// machines: one file per key, so two machines changing different keys never touch the
// same file. Changes made by anyone else (the sync tool, another instance) are found by
// watching the folder and announced with the keys that differ. Only regular files below
// the folder are read or written (see `SyncFolder`), always on the `SyncFolderQueue`'s
// thread: a folder that stops answering leaves the store with what it last knew.
class FolderKeyValueStore final : public KeyValueStore {
public:
    // A file larger than this is read only this far; the reader then refuses it whole.
    static constexpr qint64 readLimit = 65537;
    static constexpr qint64 largestRecord = readLimit - 1;

    explicit FolderKeyValueStore(QString folder, QObject* parent = nullptr);

    std::optional<QByteArray> data(const QString& key) const override;
    void setData(const QString& key, const QByteArray& value) override;
    void remove(const QString& key) override;
    // Reads the folder again and announces what changed since the last look.
    void synchronize() override;

    // The file that holds a key: the key percent-encoded, so no key can name a path
    // outside the folder.
    QString filePath(const QString& key) const;
    static QString keyOfFileName(const QString& fileName);

private:
    using Records = QMap<QString, QByteArray>;
    static Records readAll(const SyncFolder& folder);
    // Takes a look at the folder and announces, for `reason`, the keys it changed.
    void take(const Records& now, Reason reason);
    void remember(const QString& key, const QByteArray& value);
    // A write or removal asked for: answered by `data` until the folder has done it.
    quint64 ask(const QString& key, std::optional<QByteArray> value);
    void settle(const QString& key, quint64 ticket);
    void watch();
    static QString fileName(const QString& key);

    std::shared_ptr<SyncFolder> folder_;
    Records snapshot_;
    // What this store was asked to write or remove and the folder has not yet answered,
    // with the ticket of the last such ask: a slow folder still reads back what was just
    // written. A value of none is a removal.
    struct Unsettled {
        quint64 ticket = 0;
        std::optional<QByteArray> value;
    };
    QHash<QString, Unsettled> unsettled_;
    quint64 tickets_ = 0;
    QFileSystemWatcher watcher_;
};

}  // namespace pennwick
