#pragma once

#include <QUrl>

namespace pennwick {

// The maker's download site: the HTTPS folder, ending in "/downloads/", that holds the
// update manifest and the application's downloads. It is fixed when the program is
// built (the PENNWICK_DOWNLOADS_URL cache variable); nothing changes it at run time.
QUrl downloadsFolder();

}  // namespace pennwick
