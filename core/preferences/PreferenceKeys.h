#pragma once

#include "core/preferences/PreferenceList.h"
#include "core/preferences/PreferenceValues.h"

#include <QSet>
#include <QString>

#include <array>

namespace pennwick {

// The settings by name, in the order they are read, observed and listed.
enum class PreferenceKey {
#define PENNWICK_PREFERENCE_KEY(key, ...) key,
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_KEY)
#undef PENNWICK_PREFERENCE_KEY
};

namespace PreferenceKeys {
inline constexpr std::array allCases {
#define PENNWICK_PREFERENCE_CASE(key, ...) PreferenceKey::key,
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_CASE)
#undef PENNWICK_PREFERENCE_CASE
};
// "pennWick." and the setting, such as "pennWick.noteSort".
QString name(PreferenceKey key);
// The text size key of an area.
PreferenceKey textSizeKey(TextArea area);
PreferenceKey fontKey(NoteMode mode);
// Every name, made once.
const QSet<QString>& syncedKeys();
}  // namespace PreferenceKeys

}  // namespace pennwick
