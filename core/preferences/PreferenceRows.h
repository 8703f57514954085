#pragma once

#include "core/preferences/PreferenceKeys.h"
#include "core/preferences/PreferenceValues.h"
#include "core/project-model/NotesLayout.h"

#include <QtGlobal>

#include <optional>
#include <span>

namespace pennwick {

struct PennwickPreferences;

// How the Preferences window shows the settings, declared once beside the setting list:
// its cards in order, each card's rows in order, and each row's label, help line, control
// and options. The texts are English, in the "Preferences" translation context, and
// translated where they show. A setting without a row here is set elsewhere (the sort, from
// the list's menu).

// One choice of a row: the setting's value as a number, and its label. A row of counts
// shows the value's digits, never translated.
struct PreferenceOption {
    int value;
    const char* label = nullptr;
};

enum class PreferenceControl {
    segments,    // every option side by side
    menu,        // a pop-up of the options
    folderMenu,  // a pop-up of the project's folders
};

struct PreferenceRowDeclaration {
    PreferenceKey key;
    const char* label;
    const char* help;  // none: no line under the label
    PreferenceControl control;
    std::span<const PreferenceOption> options;
};

struct PreferenceGroupDeclaration {
    const char* title;
    std::span<const PreferenceRowDeclaration> rows;
};

namespace PreferenceRows {

// clang-format off
inline constexpr PreferenceOption layouts[] {
    {int(NotesLayout::list),  QT_TRANSLATE_NOOP("Preferences", "List")},
    {int(NotesLayout::board), QT_TRANSLATE_NOOP("Preferences", "Board")},
};
inline constexpr PreferenceOption noteStarts[] {
    {int(NoteStart::title), QT_TRANSLATE_NOOP("Preferences", "Name")},
    {int(NoteStart::text),  QT_TRANSLATE_NOOP("Preferences", "Text")},
};
inline constexpr PreferenceOption textSizes[] {
    {int(TextSize::small),      QT_TRANSLATE_NOOP("Preferences", "Small")},
    {int(TextSize::medium),     QT_TRANSLATE_NOOP("Preferences", "Medium")},
    {int(TextSize::large),      QT_TRANSLATE_NOOP("Preferences", "Large")},
    {int(TextSize::extraLarge), QT_TRANSLATE_NOOP("Preferences", "Extra Large")},
};
inline constexpr PreferenceOption fonts[] {
    {int(NoteFont::system),     QT_TRANSLATE_NOOP("Preferences", "System")},
    {int(NoteFont::serif),      QT_TRANSLATE_NOOP("Preferences", "Serif")},
    {int(NoteFont::monospaced), QT_TRANSLATE_NOOP("Preferences", "Monospaced")},
    {int(NoteFont::rounded),    QT_TRANSLATE_NOOP("Preferences", "Rounded")},
};
inline constexpr PreferenceOption excerptLines[] {
    {int(ExcerptLines::none), QT_TRANSLATE_NOOP("Preferences", "None")},
    {int(ExcerptLines::one)},
    {int(ExcerptLines::two)},
    {int(ExcerptLines::three)},
};

using Key = PreferenceKey;
using Control = PreferenceControl;

inline constexpr PreferenceRowDeclaration general[] {
    {Key::openingLayout, QT_TRANSLATE_NOOP("Preferences", "Open In"),
     QT_TRANSLATE_NOOP("Preferences", "The window always starts in the project’s folder, with no note open."),
     Control::segments, layouts},
    {Key::newNoteStart, QT_TRANSLATE_NOOP("Preferences", "New Note Starts In"),
     QT_TRANSLATE_NOOP("Preferences", "Where the cursor waits in a new note. Today’s note always opens at the end of its text."),
     Control::segments, noteStarts},
};
inline constexpr PreferenceRowDeclaration sizes[] {
    {Key::folderTextSize,   QT_TRANSLATE_NOOP("Preferences", "Folders"),   nullptr, Control::menu, textSizes},
    {Key::noteListTextSize, QT_TRANSLATE_NOOP("Preferences", "Note List"), nullptr, Control::menu, textSizes},
    {Key::boardTextSize,    QT_TRANSLATE_NOOP("Preferences", "Board"),     nullptr, Control::menu, textSizes},
    {Key::noteTextSize,     QT_TRANSLATE_NOOP("Preferences", "Note Text"), nullptr, Control::menu, textSizes},
};
inline constexpr PreferenceRowDeclaration letters[] {
    {Key::editingFont, QT_TRANSLATE_NOOP("Preferences", "When Editing"), nullptr, Control::menu, fonts},
    {Key::readingFont, QT_TRANSLATE_NOOP("Preferences", "When Reading"), nullptr, Control::menu, fonts},
};
inline constexpr PreferenceRowDeclaration list[] {
    {Key::excerptLines, QT_TRANSLATE_NOOP("Preferences", "Excerpt Lines"),
     QT_TRANSLATE_NOOP("Preferences", "The lines under each note’s title, with its date."), Control::menu, excerptLines},
};
inline constexpr PreferenceRowDeclaration today[] {
    {Key::dailyFolder, QT_TRANSLATE_NOOP("Preferences", "Folder"),
     QT_TRANSLATE_NOOP("Preferences", "Where each day’s note goes, named by its date."), Control::folderMenu, {}},
};

// The cards, top to bottom.
inline constexpr PreferenceGroupDeclaration groups[] {
    {QT_TRANSLATE_NOOP("Preferences", "General"),      general},
    {QT_TRANSLATE_NOOP("Preferences", "Text Size"),    sizes},
    {QT_TRANSLATE_NOOP("Preferences", "Font"),         letters},
    {QT_TRANSLATE_NOOP("Preferences", "Note List"),    list},
    {QT_TRANSLATE_NOOP("Preferences", "Today’s Note"), today},
};
// clang-format on

// A setting's value as the number of its option; none for a setting that is no choice
// among a few (the daily folder, the sort).
std::optional<int> choice(const PennwickPreferences& values, PreferenceKey key);

}  // namespace PreferenceRows

}  // namespace pennwick
