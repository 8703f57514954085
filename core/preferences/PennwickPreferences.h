#pragma once

#include "core/preferences/PreferenceKeys.h"
#include "core/preferences/PreferenceValues.h"
#include "core/preferences/StoredPreferences.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Paths.h"

#include <optional>

namespace pennwick {

// Each setting's record as read, absent when missing or unreadable.
struct StoredPreferenceRecords {
#define PENNWICK_PREFERENCE_RECORD(key, field, Type, fallback, Record) std::optional<Record> key;
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_RECORD)
#undef PENNWICK_PREFERENCE_RECORD
};

// Every setting at once, as the views read them.
struct PennwickPreferences {
#define PENNWICK_PREFERENCE_FIELD(key, field, Type, fallback, Record) Type field = fallback;
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_FIELD)
#undef PENNWICK_PREFERENCE_FIELD

    static PennwickPreferences defaults() { return {}; }

    // Each field from its own record; a missing, unreadable or other-version record
    // gives that field's default and leaves the others alone.
    static PennwickPreferences from(const StoredPreferenceRecords& records);

    TextSize size(TextArea area) const;
    void setSize(TextSize size, TextArea area);
    NoteFont font(NoteMode mode) const { return mode == NoteMode::read ? readingFont : editingFont; }

    friend bool operator==(const PennwickPreferences&, const PennwickPreferences&) = default;
};

// What the declaration says of one setting, for code that handles any of them.
template <PreferenceKey key>
struct Preference;
#define PENNWICK_PREFERENCE_TRAITS(key_, field_, Type, fallback, Record)                                               \
    template <>                                                                                                        \
    struct Preference<PreferenceKey::key_> {                                                                           \
        using Value = Type;                                                                                            \
        using Stored = Record;                                                                                         \
        static constexpr auto field = &PennwickPreferences::field_;                                                    \
    };
PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_TRAITS)
#undef PENNWICK_PREFERENCE_TRAITS

}  // namespace pennwick
