#pragma once

#include "platform/defaults/DefaultsStore.h"
#include "platform/keyvalue/AccountIdentitySource.h"
#include "platform/keyvalue/KeyValueStore.h"

#include <memory>

namespace pennwick {

// The shared store and its account, as the user's settings choose them: a sync folder
// named under "sync/folder" (an absolute path, or one starting with "~/"), or no cloud
// at all.
struct CloudServices {
    static inline const QString folderKey = QStringLiteral("sync/folder");

    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AccountIdentitySource> identity;

    static CloudServices fromSettings(const DefaultsStore& settings);
    // The folder the entry names; none when it is missing, empty or relative.
    static std::optional<QString> syncFolder(const DefaultsStore& settings);
};

}  // namespace pennwick
