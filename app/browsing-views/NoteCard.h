#pragma once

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

    double height(double width) const;
    // The whole tile, background included; `now` dates the note.
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette, Instant now) const;
};

}  // namespace pennwick
