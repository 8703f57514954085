/*
 * Expands the lists of settings and text areas into code that fills the preferences from stored
 * records and reads or sets an area's text size. An entry added to a list is handled here without
 * further change.
 */
#include "core/preferences/PennwickPreferences.h"

namespace pennwick {

PennwickPreferences PennwickPreferences::from(const StoredPreferenceRecords& r)
{
    // Starts with each field at its fallback, so a record that is absent, or whose known() gives
    // nothing, needs no branch of its own.
    PennwickPreferences p;
#define PENNWICK_PREFERENCE_READ(key, field, Type, fallback, Record)                                                   \
    if (r.key)                                                                                                         \
        if (auto known = r.key->known())                                                                               \
            p.field = Type(std::move(*known));
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_READ)
#undef PENNWICK_PREFERENCE_READ
    return p;
}

TextSize PennwickPreferences::size(TextArea area) const
{
    switch (area) {
#define PENNWICK_AREA_SIZE_READ(area, key)                                                                             \
    case TextArea::area:                                                                                               \
        return this->*Preference<PreferenceKey::key>::field;
        PENNWICK_TEXT_AREA_SIZES(PENNWICK_AREA_SIZE_READ)
#undef PENNWICK_AREA_SIZE_READ
    }
    // Reached only by a value outside the listed areas, which gets the note's size; setSize
    // changes nothing for one.
    return note;
}

void PennwickPreferences::setSize(TextSize size, TextArea area)
{
    switch (area) {
#define PENNWICK_AREA_SIZE_WRITE(area, key)                                                                            \
    case TextArea::area:                                                                                               \
        this->*Preference<PreferenceKey::key>::field = size;                                                           \
        return;
        PENNWICK_TEXT_AREA_SIZES(PENNWICK_AREA_SIZE_WRITE)
#undef PENNWICK_AREA_SIZE_WRITE
    }
}

}  // namespace pennwick
