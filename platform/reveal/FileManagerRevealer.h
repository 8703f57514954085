#pragma once

#include "platform/reveal/FileManagerService.h"
#include "platform/reveal/FolderLauncher.h"
#include "platform/reveal/Revealer.h"

#include <memory>

namespace pennwick {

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

}  // namespace pennwick
