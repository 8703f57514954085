#pragma once

#include "core/preferences/PreferenceValues.h"
#include "core/preferences/StoredPreferences.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Paths.h"

#include <optional>

namespace pennwick {

// Every setting at once, as the views read them.
struct PennwickPreferences {
    NotesLayout openingLayout = NotesLayout::list;
    TextSize folders = TextSize::medium;
    TextSize notes = TextSize::medium;
    TextSize board = TextSize::medium;
    TextSize note = TextSize::medium;
    ExcerptLines excerptLines = ExcerptLines::two;
    // None until chosen; the root is the project folder itself.
    std::optional<FolderPath> dailyFolder;
    NoteFont editingFont = NoteFont::monospaced;
    NoteFont readingFont = NoteFont::system;
    NoteStart newNoteStart = NoteStart::title;
    NoteSort noteSort = NoteSort::standard();

    static PennwickPreferences defaults() { return {}; }

    // Each field from its own record; a missing, unreadable or other-version record
    // gives that field's default and leaves the others alone.
    static PennwickPreferences from(const StoredPreferenceRecords& records);

    TextSize size(TextArea area) const;
    void setSize(TextSize size, TextArea area);
    NoteFont font(NoteMode mode) const { return mode == NoteMode::read ? readingFont : editingFont; }

    friend bool operator==(const PennwickPreferences&, const PennwickPreferences&) = default;
};

// The settings by name, in the order they are read, observed and listed.
enum class PreferenceKey {
    openingLayout,
    folderTextSize,
    noteListTextSize,
    boardTextSize,
    noteTextSize,
    excerptLines,
    dailyFolder,
    editingFont,
    readingFont,
    newNoteStart,
    noteSort,
};

namespace PreferenceKeys {
inline constexpr std::array<PreferenceKey, 11> allCases{
    PreferenceKey::openingLayout, PreferenceKey::folderTextSize, PreferenceKey::noteListTextSize,
    PreferenceKey::boardTextSize, PreferenceKey::noteTextSize,   PreferenceKey::excerptLines,
    PreferenceKey::dailyFolder,   PreferenceKey::editingFont,    PreferenceKey::readingFont,
    PreferenceKey::newNoteStart,  PreferenceKey::noteSort,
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
