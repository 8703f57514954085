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
    case TextArea::folders:
        return folders;
    case TextArea::notes:
        return notes;
    case TextArea::board:
        return board;
    case TextArea::note:
        return note;
    }
    return note;
}

void PennwickPreferences::setSize(TextSize size, TextArea area)
{
    switch (area) {
    case TextArea::folders:
        folders = size;
        return;
    case TextArea::notes:
        notes = size;
        return;
    case TextArea::board:
        board = size;
        return;
    case TextArea::note:
        note = size;
        return;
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

PreferenceKey PreferenceKeys::textSizeKey(TextArea area) { return static_cast<PreferenceKey>(static_cast<int>(area) + 1); }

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
