/*
 * Picks the form of a note's date from the calendar days between it and now, and the opacity of a
 * colour's tint from its place and the appearance.
 */
#include "core/project-model/NoteDate.h"

#include <QDate>

namespace pennwick {

NoteDate NoteDates::forInstant(Instant date, Instant now, const QTimeZone& zone)
{
    if (!zone.isValid())
        return NoteDate::date;
    const QDate day = date.toDateTime().toTimeZone(zone).date();
    const QDate today = now.toDateTime().toTimeZone(zone).date();
    if (!day.isValid() || !today.isValid())
        return NoteDate::date;
    const qint64 days = day.daysTo(today);
    if (days == 0)
        return NoteDate::time;
    // Stops at six, since seven days back has today's weekday name; a later day counts negative
    // and falls through.
    if (days >= 1 && days <= 6)
        return NoteDate::weekday;
    return NoteDate::date;
}

std::optional<double> TintPlaces::opacity(TintPlace place, TintAppearance appearance, NoteColor color)
{
    if (color == NoteColor::none)
        return std::nullopt;
    const bool dark = appearance == TintAppearance::dark;
    if (place == TintPlace::note)
        return dark ? 0.08 : 0.10;
    return dark ? 0.14 : 0.18;
}

}  // namespace pennwick
