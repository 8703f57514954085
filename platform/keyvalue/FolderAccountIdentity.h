#pragma once

#include "platform/keyvalue/AccountIdentitySource.h"
#include "platform/keyvalue/SyncFolder.h"

#include <QFileSystemWatcher>

#include <memory>
#include <optional>

namespace pennwick {

// The account of a sync folder: a random token in its "account" file, made on first use
// when the folder exists. No folder, no account.
class FolderAccountIdentity final : public AccountIdentitySource {
public:
    static constexpr qint64 tokenLimit = 4096;

    explicit FolderAccountIdentity(QString folder, QObject* parent = nullptr);

    std::optional<QByteArray> token() override;

private:
    static std::optional<QByteArray> readToken(const SyncFolder& folder);
    void recheck();
    // Keeps what a look found, and says so when it differs from what was known.
    void settle(const std::optional<QByteArray>& token);
    void watch();

    std::shared_ptr<SyncFolder> folder_;
    std::optional<QByteArray> last_;
    QFileSystemWatcher watcher_;
};

}  // namespace pennwick
