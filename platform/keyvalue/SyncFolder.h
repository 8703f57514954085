#pragma once

#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace pennwick {

// The sync folder as the store and the account reach it: through a rooted view that
// follows no link below it and opens only regular files, without waiting, so whatever
// another machine or program puts there (a link out of the folder, a pipe, a huge file)
// can neither be written through nor hold the program. The folder is opened anew for each
// look, since it may come and go. Entries that are passed over are logged once by name.
// Everything but `path` runs on the `SyncFolderQueue`'s thread, which alone keeps the log.
class SyncFolder {
public:
    explicit SyncFolder(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    // The folder opened now; none while it is missing or not a folder.
    std::shared_ptr<RootedFolder> open() const;
    // A regular file's first `limit` bytes; none when it is missing, or is something else
    // (then logged). `largest` is the most a usable file holds: a larger one is logged as
    // too large, and its first bytes are still given, so that the reader refuses it whole.
    std::optional<QByteArray> read(const QString& name, qint64 limit, qint64 largest) const;
    // Logs once that the entry is passed over, and why.
    void passOver(const QString& name, const QString& why) const;

private:
    QString path_;
    mutable QSet<QString> passedOver_;
};

}  // namespace pennwick
