/*
 * Builds the sync that the settings model reads and writes through, either over the shared store
 * and its account or over the defaults alone.
 */
#include "app/models/preferences/PreferencesReach.h"

#include "app/models/preferences/PreferencesOnThisComputer.h"
#include "core/preferences/PreferenceKeys.h"
#include "kit/preferences/sync/DefaultsPreferenceStorage.h"

namespace pennwick {

std::unique_ptr<PreferenceSync> makePreferenceSync(PreferencesReach reach, DefaultsStore& defaults,
                                                   KeyValueStore& store, AccountIdentitySource& identity)
{
    if (reach == PreferencesReach::shared)
        return PreferenceSync::shared(defaults, PreferenceKeys::syncedKeys(), store, identity);
    // Neither `store` nor `identity` is passed on here. A storage that keeps nothing and an
    // isolated identity take their places, so the defaults are the one place a write can stay.
    return std::make_unique<PreferenceSync>(std::make_shared<DefaultsPreferenceStorage>(defaults),
                                            std::make_shared<PreferencesOnThisComputer>(),
                                            PreferenceKeys::syncedKeys(), QStringLiteral("this-mac"),
                                            PreferenceAccountIdentity::isolated());
}

}  // namespace pennwick
