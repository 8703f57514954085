/*
 * Passes the folder to Qt's desktop services; the result is not reported.
 */
#include "platform/reveal/DesktopFolderLauncher.h"

#include <QDesktopServices>

namespace pennwick {

void DesktopFolderLauncher::openFolder(const QUrl& folder) { QDesktopServices::openUrl(folder); }

}  // namespace pennwick
