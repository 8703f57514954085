#pragma once

#include "app/models/project-folder/ProjectFolder.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace pennwick {

// How the window's model reaches folders on disk: opening one the user chose, opening the
// one a stored bookmark names, and making the bookmark of an open one. Tests put a gate
// in front of the disk's answers.
class FolderOpener {
public:
    virtual ~FolderOpener() = default;
    virtual QCoro::Task<ProjectFolder::Opening> open(QString path) = 0;
    virtual QCoro::Task<ProjectFolder::BookmarkOpening> openBookmark(QByteArray bytes) = 0;
    // Made away from the GUI thread.
    virtual QCoro::Task<Expected<QByteArray, QString>> bookmark(std::shared_ptr<ProjectFolder> folder) = 0;
};

}  // namespace pennwick
