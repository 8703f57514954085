#pragma once

#include "platform/reveal/FolderLauncher.h"

namespace pennwick {

// QDesktopServices on the folder's URL.
class DesktopFolderLauncher final : public FolderLauncher {
public:
    void openFolder(const QUrl& folder) override;
};

}  // namespace pennwick
