/*
 * Expands the setting list into lookups: a key to its stored name, a text area to its size key, a
 * note mode to its font key. The enumerators and the names come from the same list, so a setting
 * added there needs no edit here.
 */
#include "core/preferences/PreferenceKeys.h"

namespace pennwick {

QString PreferenceKeys::name(PreferenceKey key)
{
    // Built on the first call in list order, so an enumerator's value is the index of its name.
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
