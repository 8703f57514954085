/*
 * Expands the setting list into a switch that reads the field behind a key and gives its value as
 * an option number.
 */
#include "core/preferences/PreferenceRows.h"

#include "core/preferences/PennwickPreferences.h"

#include <type_traits>

namespace pennwick {

namespace {

template <typename Value>
std::optional<int> numberOf(const Value& value)
{
    // The cast is compiled for enum fields alone: an optional folder or a sort has no such number
    // and gives none.
    if constexpr (std::is_enum_v<Value>)
        return static_cast<int>(value);
    else
        return std::nullopt;
}

}  // namespace

std::optional<int> PreferenceRows::choice(const PennwickPreferences& values, PreferenceKey key)
{
    switch (key) {
#define PENNWICK_PREFERENCE_CHOICE(key_, field, ...)                                                                   \
    case PreferenceKey::key_:                                                                                          \
        return numberOf(values.field);
        PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_CHOICE)
#undef PENNWICK_PREFERENCE_CHOICE
    }
    return std::nullopt;
}

}  // namespace pennwick
