#pragma once

#include <QDBusConnection>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace pennwick {

// Shows items in the file manager, selected in one window. Returns at once and reports
// nothing; whether the items still exist is left to the file manager.
class Revealer {
public:
    virtual ~Revealer() = default;
    virtual void reveal(const QList<QUrl>& items) = 0;
};

// The file manager's "show these items" service.
class FileManagerService {
public:
    virtual ~FileManagerService() = default;
    // Asks for the items to be shown; `done` runs later on the calling thread (which runs
    // an event loop) with whether the file manager took the request.
    virtual void showItems(const QStringList& uris, std::function<void(bool taken)> done) = 0;
};

// Opens a folder in whatever the desktop opens folders with.
class FolderLauncher {
public:
    virtual ~FolderLauncher() = default;
    virtual void openFolder(const QUrl& folder) = 0;
};

// Asks the file manager; when no file manager takes the request, opens the folder that
// holds the first item, which shows the item without selecting it.
class FileManagerRevealer final : public Revealer {
public:
    FileManagerRevealer(std::shared_ptr<FileManagerService> service, std::shared_ptr<FolderLauncher> opener);
    void reveal(const QList<QUrl>& items) override;

    // The folder that holds a file or a folder ("file:///a/b/" for "file:///a/b/c.md" and
    // for "file:///a/b/c/").
    static QUrl containingFolder(const QUrl& item);

private:
    std::shared_ptr<FileManagerService> service_;
    std::shared_ptr<FolderLauncher> opener_;
};

// org.freedesktop.FileManager1.ShowItems on a D-Bus connection, called without waiting.
class FreedesktopFileManager final : public FileManagerService {
public:
    explicit FreedesktopFileManager(QDBusConnection connection = QDBusConnection::sessionBus());
    void showItems(const QStringList& uris, std::function<void(bool taken)> done) override;

    static constexpr char service[] = "org.freedesktop.FileManager1";
    static constexpr char path[] = "/org/freedesktop/FileManager1";
    static constexpr char interface[] = "org.freedesktop.FileManager1";

private:
    QDBusConnection connection_;
};

// QDesktopServices on the folder's URL.
class DesktopFolderLauncher final : public FolderLauncher {
public:
    void openFolder(const QUrl& folder) override;
};

// The revealer the application uses: the session bus's file manager, then the desktop.
std::unique_ptr<Revealer> makeDesktopRevealer();

}  // namespace pennwick
