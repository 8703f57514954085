/*
 * Sends ShowItems as an asynchronous D-Bus call and reduces the outcome to one bool: an error
 * reply, such as the one for a name nobody owns, means the request was not taken.
 */
#include "platform/reveal/FreedesktopFileManager.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

namespace pennwick {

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
    // The watcher has no parent and must outlive this call, so it is freed by its own finished
    // handler.
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        done(!w->isError());
        // Deletion waits for the event loop because the watcher is still emitting the signal that
        // runs this.
        w->deleteLater();
    });
}

}  // namespace pennwick
