#include "platform/keyvalue/FolderAccountIdentity.h"

#include "platform/keyvalue/SyncFolderQueue.h"
#include "platform/keyvalue/SyncFolderWatch.h"

#include <QFileInfo>
#include <QUuid>

namespace pennwick {

namespace {

const QString accountFileName = QStringLiteral("account");

}  // namespace

FolderAccountIdentity::FolderAccountIdentity(QString folder, QObject* parent)
    : AccountIdentitySource(parent), folder_(std::make_shared<SyncFolder>(std::move(folder)))
{
    const auto first = SyncFolderQueue::shared().run<std::optional<QByteArray>>(
        [folder = folder_] { return readToken(*folder); }, this, [this](const auto& token) { settle(token); });
    if (first)
        last_ = *first;
    onAnyChange(watcher_, this, &FolderAccountIdentity::recheck);
    watch();
}

std::optional<QByteArray> FolderAccountIdentity::token()
{
    const auto found = SyncFolderQueue::shared().run<std::optional<QByteArray>>(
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
    const auto now = SyncFolderQueue::shared().run<std::optional<QByteArray>>(
        [folder = folder_] { return readToken(*folder); }, this, [this](const auto& token) { settle(token); });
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
