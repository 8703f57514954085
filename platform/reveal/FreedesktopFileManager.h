/*
 * Declares the D-Bus side of the file manager service; the connection is passed in, so a private
 * bus can replace the session bus.
 */
#pragma once

#include "platform/reveal/FileManagerService.h"

#include <QDBusConnection>

namespace pennwick {

// org.freedesktop.FileManager1.ShowItems on a D-Bus connection, called without waiting.
class FreedesktopFileManager final : public FileManagerService {
public:
    explicit FreedesktopFileManager(QDBusConnection connection = QDBusConnection::sessionBus());
    void showItems(const QStringList& uris, std::function<void(bool taken)> done) override;

    // Public, so that a test can register a fake under the same names the call is sent to.
    static constexpr char service[] = "org.freedesktop.FileManager1";
    static constexpr char path[] = "/org/freedesktop/FileManager1";
    static constexpr char interface[] = "org.freedesktop.FileManager1";

private:
    QDBusConnection connection_;
};

}  // namespace pennwick
