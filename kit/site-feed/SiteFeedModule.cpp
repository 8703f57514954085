#include "kit/site-feed/SiteUpdateFeed.h"

#include <QtGlobal>

// What the program's LoadedSiteFeed looks up once it loaded this module.
extern "C" Q_DECL_EXPORT pennwick::UpdateFeed* pennwick_make_site_feed()
{
    return new pennwick::SiteUpdateFeed();
}
