/*
 * Joins the D-Bus file manager, on its default session bus, with the desktop's folder opening as
 * the fallback.
 */
#include "platform/reveal/Revealer.h"

#include "platform/reveal/DesktopFolderLauncher.h"
#include "platform/reveal/FileManagerRevealer.h"
#include "platform/reveal/FreedesktopFileManager.h"

namespace pennwick {

std::unique_ptr<Revealer> makeDesktopRevealer()
{
    return std::make_unique<FileManagerRevealer>(std::make_shared<FreedesktopFileManager>(), std::make_shared<DesktopFolderLauncher>());
}

}  // namespace pennwick
