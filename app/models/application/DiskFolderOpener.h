#pragma once

#include "app/models/application/FolderOpener.h"

namespace pennwick {

// The folders of this computer's file system. Tests open another folder than the one named.
class DiskFolderOpener : public FolderOpener {
public:
    // How the folders it opens by path are watched (tests give fewer watches).
    explicit DiskFolderOpener(WatcherOptions watching = {}) : watching_(std::move(watching)) {}

    QCoro::Task<ProjectFolder::Opening> open(QString path) override;
    QCoro::Task<ProjectFolder::BookmarkOpening> openBookmark(QByteArray bytes) override;
    QCoro::Task<Expected<QByteArray, QString>> bookmark(std::shared_ptr<ProjectFolder> folder) override;

private:
    WatcherOptions watching_;
};

}  // namespace pennwick
