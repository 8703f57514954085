#include "platform/reveal/Revealer.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>

namespace pennwick {

FileManagerRevealer::FileManagerRevealer(std::shared_ptr<FileManagerService> service, std::shared_ptr<FolderLauncher> opener)
    : service_(std::move(service)), opener_(std::move(opener))
{
}

QUrl FileManagerRevealer::containingFolder(const QUrl& item)
{
    return item.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename);
}

void FileManagerRevealer::reveal(const QList<QUrl>& items)
{
    if (items.isEmpty())
        return;
    QStringList uris;
    uris.reserve(items.size());
    for (const QUrl& item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    service_->showItems(uris, [opener = opener_, folder = containingFolder(items.first())](bool taken) {
        if (!taken)
            opener->openFolder(folder);
    });
}

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection connection) : connection_(std::move(connection)) {}

void FreedesktopFileManager::showItems(const QStringList& uris, std::function<void(bool taken)> done)
{
    if (!connection_.isConnected()) {
        done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface), QStringLiteral("ShowItems"));
    // The URIs travel as a string array; no part of them is ever read as a command.
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        done(!w->isError());
        w->deleteLater();
    });
}

void DesktopFolderLauncher::openFolder(const QUrl& folder) { QDesktopServices::openUrl(folder); }

std::unique_ptr<Revealer> makeDesktopRevealer()
{
    return std::make_unique<FileManagerRevealer>(std::make_shared<FreedesktopFileManager>(), std::make_shared<DesktopFolderLauncher>());
}

}  // namespace pennwick
