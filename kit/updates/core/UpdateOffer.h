#pragma once

#include "kit/updates/core/AppVersion.h"

#include <optional>

namespace pennwick {

// Which published version to offer: one newer than the running version and newer than
// any version the user has set aside. So setting 1.3 aside hides 1.3 and 1.3.0 but
// not 1.3.1, and a site that goes back to an older version offers nothing.
struct UpdateOffer {
    static std::optional<AppVersion> offer(const std::optional<AppVersion>& published,
                                           const AppVersion& current,
                                           const std::optional<AppVersion>& setAside);
};

}  // namespace pennwick
