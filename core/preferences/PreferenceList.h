#pragma once

// Every setting, declared once: what the settings, their records, the model's signals and
// the synced keys are made of. A line reads
//
//     X(key, field, Type, fallback, Record)
//
// key: the setting's name; its record is stored as "pennWick.<key>" (synced between the
//      user's computers like every setting here) and the model tells of a change with
//      `<key>Changed()`.
// field: the member of `PennwickPreferences` that holds the value, of `Type`.
// fallback: the value while the record is missing, unreadable, of another version or
//      holding a value this version does not know.
// Record: the small versioned JSON object the value is stored as: `Record::make(value)`,
//      read back by its `known()`.
//
// The daily folder is none until chosen; its root is the project folder itself. The order
// is the order of the keys. The Preferences window's rows are declared beside it
// (`PreferenceRows.h`).
//
// The list names its types without declaring them: what reads only the keys
// (`PreferenceKeys.h`) needs none of them, what holds the values includes
// `PennwickPreferences.h`, which declares them all.
// clang-format off
#define PENNWICK_PREFERENCES(X)                                                                   \
    X(openingLayout,    openingLayout, NotesLayout,               NotesLayout::list,      StoredNotesLayout)  \
    X(folderTextSize,   folders,       TextSize,                  TextSize::medium,       StoredTextSize)     \
    X(noteListTextSize, notes,         TextSize,                  TextSize::medium,       StoredTextSize)     \
    X(boardTextSize,    board,         TextSize,                  TextSize::medium,       StoredTextSize)     \
    X(noteTextSize,     note,          TextSize,                  TextSize::medium,       StoredTextSize)     \
    X(excerptLines,     excerptLines,  ExcerptLines,              ExcerptLines::two,      StoredExcerptLines) \
    X(dailyFolder,      dailyFolder,   std::optional<FolderPath>, std::nullopt,           StoredDailyFolder)  \
    X(editingFont,      editingFont,   NoteFont,                  NoteFont::monospaced,   StoredNoteFont)     \
    X(readingFont,      readingFont,   NoteFont,                  NoteFont::system,       StoredNoteFont)     \
    X(newNoteStart,     newNoteStart,  NoteStart,                 NoteStart::title,       StoredNoteStart)    \
    X(noteSort,         noteSort,      NoteSort,                  NoteSort::standard(),   StoredNoteSort)
// clang-format on

// Each text area's size setting: `X(area, key)`. What an area's size is read from and
// written to, and the area's row in the Preferences window, follow this table alone.
// clang-format off
#define PENNWICK_TEXT_AREA_SIZES(X)  \
    X(folders, folderTextSize)       \
    X(notes,   noteListTextSize)     \
    X(board,   boardTextSize)        \
    X(note,    noteTextSize)
// clang-format on
