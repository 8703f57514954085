#pragma once

#include "core/project-model/NoteColor.h"
#include "core/text/Instant.h"

#include <QTimeZone>

#include <array>
#include <optional>

namespace pennwick {

// The form in which a row or card shows a note's date.
enum class NoteDate {
    time,     // the time of day: the date lies in the current day
    weekday,  // the weekday: one of the six days before the current day
    date,     // the full date: anything else, later days included
};

namespace NoteDates {
// Counts calendar days between the local dates in `zone`, so the day of a clock change
// is still one day. An invalid zone gives the full date.
NoteDate forInstant(Instant date, Instant now, const QTimeZone& zone);
}  // namespace NoteDates

// Where a note's colour is laid behind it.
enum class TintPlace { row, card, note };
enum class TintAppearance { light, dark };

namespace TintPlaces {
inline constexpr std::array<TintPlace, 3> allCases{TintPlace::row, TintPlace::card, TintPlace::note};
// No value means nothing is drawn. The open note takes the fainter tint, the light
// appearance the stronger one; which colour it is does not matter.
std::optional<double> opacity(TintPlace place, TintAppearance appearance, NoteColor color);
}  // namespace TintPlaces

namespace TintAppearances {
inline constexpr std::array<TintAppearance, 2> allCases{TintAppearance::light, TintAppearance::dark};
}  // namespace TintAppearances

}  // namespace pennwick
