#pragma once

#include <QUrl>

namespace pennwick {

// Opens a folder in whatever the desktop opens folders with.
class FolderLauncher {
public:
    virtual ~FolderLauncher() = default;
    virtual void openFolder(const QUrl& folder) = 0;
};

}  // namespace pennwick
