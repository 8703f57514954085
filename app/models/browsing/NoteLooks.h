#pragma once

#include "core/project-model/NoteDate.h"
#include "core/project-model/NoteEntry.h"
#include "core/text/Instant.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace pennwick {

// How rows, cards, menus and the open note show a note's colour.
namespace NoteColorLooks {
// The plain colour of the dot; none for a note without colour.
std::optional<QColor> color(NoteColor color);
// The colour laid behind a row, card or the open note.
std::optional<QColor> tint(TintPlace place, TintAppearance appearance, NoteColor color);
// The colour's name, as menus and assistive technologies give it.
QString label(NoteColor color);
}  // namespace NoteColorLooks

namespace NoteTexts {
// What shows under the title: the excerpt on one line, or why there is none.
QString previewText(const NoteEntry& entry);
// The modification date, whatever the list is sorted by: the time for today, the
// weekday for the six days before, else the full date; in `locale` and `zone`.
QString dateText(const NoteEntry& entry, Instant now, const QLocale& locale, const QTimeZone& zone);
// In the user's locale and time zone.
QString dateText(const NoteEntry& entry, Instant now);
// The date alone in one of the three forms.
QString formatDate(Instant date, NoteDate form, const QLocale& locale, const QTimeZone& zone);
}  // namespace NoteTexts

}  // namespace pennwick
