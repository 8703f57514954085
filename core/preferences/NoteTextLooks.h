#pragma once

#include "core/preferences/PennwickPreferences.h"

namespace pennwick {

// How a note's text looks wherever it shows, as the settings choose it: the open note in
// the editor and the reading view, the printed note, and the excerpts of the list and the
// board. The views that show a note take it whole and apply it where they stand, so that a
// new look never makes them anew.
struct NoteTextLooks {
    NoteTextLooks() : NoteTextLooks(PennwickPreferences::defaults()) {}
    explicit NoteTextLooks(const PennwickPreferences& settings)
        : noteSize(settings.note)
        , editingFont(settings.editingFont)
        , readingFont(settings.readingFont)
        , listSize(settings.notes)
        , boardSize(settings.board)
        , excerptLines(settings.excerptLines)
    {
    }

    // The open note's text, in both modes, and its title.
    TextSize noteSize;
    NoteFont editingFont;
    NoteFont readingFont;
    // The rows of the note list and the cards of the board.
    TextSize listSize;
    TextSize boardSize;
    ExcerptLines excerptLines;

    NoteFont font(NoteMode mode) const { return mode == NoteMode::read ? readingFont : editingFont; }

    friend bool operator==(const NoteTextLooks&, const NoteTextLooks&) = default;
};

}  // namespace pennwick
