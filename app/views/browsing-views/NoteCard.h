#pragma once

#include "app/views/browsing-views/ClampedText.h"
#include "core/preferences/PreferenceValues.h"
#include "core/project-model/NoteEntry.h"

#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace pennwick {

// One note as a card on the board: the title (two lines at most) with today's mark and
// the colour dot, the excerpt (eight lines at most) or why there is none, the date and,
// where it helps, the folder, on a rounded tile tinted by the note's colour. It shows
// the entry and nothing else; selection and focus are the board's.
struct NoteCard {
    static constexpr double padding = 12;
    static constexpr double cornerRadius = 12;

    const NoteEntry& note;
    TextSize size;
    std::optional<QString> place;
    bool isToday = false;

    // The excerpt line: the note's own text, the fixed reason, or none for an empty note.
    static std::optional<QString> excerpt(const NoteEntry& entry);

    // The title and the excerpt broken into lines for one width: what measures a card
    // keeps them, so that drawing it does not shape the same text again.
    struct Lines {
        ClampedText::Lines title;
        ClampedText::Lines excerpt;
        double width = 0;
    };
    Lines layOut(double width) const;

    double height(double width) const;
    double height(const Lines& lines) const;
    // What the tile is drawn onto: anything, or a clear picture of the card's own.
    enum class Below { anything, clear };
    // The whole tile, background included; `now` dates the note. `lines` are the card's
    // own, laid out for the rectangle's width, or none to lay them out here.
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette, Instant now,
               const Lines* lines = nullptr, Below below = Below::anything) const;
};

}  // namespace pennwick
