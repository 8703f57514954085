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

    // No cloud when the folder cannot be used (`syncFolderProblem`), seen from the notes
    // folder `project` when one is known; the refusal is logged.
    static CloudServices fromSettings(const DefaultsStore& settings,
                                      const std::optional<QString>& project = std::nullopt);
    // The entry as a path, "~" made the home folder; none when there is no entry.
    static std::optional<QString> syncFolderEntry(const DefaultsStore& settings);
    // The folder the entry names; none when it is missing or cannot be used.
    static std::optional<QString> syncFolder(const DefaultsStore& settings,
                                             const std::optional<QString>& project = std::nullopt);
};

}  // namespace pennwick
