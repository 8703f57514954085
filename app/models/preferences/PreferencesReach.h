#pragma once

#include "kit/preferences/sync/PreferenceSync.h"
#include "platform/defaults/DefaultsStore.h"
#include "platform/keyvalue/AccountIdentitySource.h"
#include "platform/keyvalue/KeyValueStore.h"

#include <memory>

namespace pennwick {

// Whether the settings travel through the shared store or stay in this computer's
// defaults (the screenshot mode).
enum class PreferencesReach { shared, thisComputerOnly };

// A new sync of every setting for the reach, over `defaults`. Staying on this
// computer, it never reads or writes `store` or any account entry, and its writer is
// "this-mac".
std::unique_ptr<PreferenceSync> makePreferenceSync(PreferencesReach reach, DefaultsStore& defaults,
                                                   KeyValueStore& store, AccountIdentitySource& identity);

}  // namespace pennwick
