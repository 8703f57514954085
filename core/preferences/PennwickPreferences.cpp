#include "core/preferences/PennwickPreferences.h"

#include <QSet>

namespace pennwick {

PennwickPreferences PennwickPreferences::from(const StoredPreferenceRecords& r)
{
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

QString PreferenceKeys::name(PreferenceKey key)
{
    static const std::array names {
#define PENNWICK_PREFERENCE_NAME(key, ...) QStringLiteral("pennWick." #key),
        PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_NAME)
#undef PENNWICK_PREFERENCE_NAME
    };
    return names[static_cast<std::size_t>(key)];
}

PreferenceKey PreferenceKeys::textSizeKey(TextArea area)
{
    switch (area) {
#define PENNWICK_AREA_SIZE_KEY(area, key)                                                                              \
    case TextArea::area:                                                                                               \
        return PreferenceKey::key;
        PENNWICK_TEXT_AREA_SIZES(PENNWICK_AREA_SIZE_KEY)
#undef PENNWICK_AREA_SIZE_KEY
    }
    return PreferenceKey::noteTextSize;
}

PreferenceKey PreferenceKeys::fontKey(NoteMode mode)
{
    return mode == NoteMode::read ? PreferenceKey::readingFont : PreferenceKey::editingFont;
}

const QSet<QString>& PreferenceKeys::syncedKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        for (const auto key : allCases)
            all.insert(name(key));
        return all;
    }();
    return keys;
}

}  // namespace pennwick
