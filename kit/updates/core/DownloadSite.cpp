/*
 * Turns the URL fixed at build time into a QUrl, and stops the build when none is defined.
 */
#include "kit/updates/core/DownloadSite.h"

#ifndef PENNWICK_DOWNLOADS_URL
#error "PENNWICK_DOWNLOADS_URL must be defined by the build"
#endif

namespace pennwick {

QUrl downloadsFolder()
{
    // Parsed on the first call only; callers get copies.
    static const QUrl folder(QStringLiteral(PENNWICK_DOWNLOADS_URL), QUrl::StrictMode);
    return folder;
}

}  // namespace pennwick
