/*
 * Passes the published version on only if it is newer than both the running one and the one set
 * aside.
 */
#include "kit/updates/core/UpdateOffer.h"

namespace pennwick {

std::optional<AppVersion> UpdateOffer::offer(const std::optional<AppVersion>& published,
                                             const AppVersion& current,
                                             const std::optional<AppVersion>& setAside)
{
    if (!published || !(current < *published))
        return std::nullopt;
    // Going back is withheld too: with 1.3 set aside and 1.2 published, 1.3 < 1.2 is false.
    if (setAside && !(*setAside < *published))
        return std::nullopt;
    return published;
}

}  // namespace pennwick
