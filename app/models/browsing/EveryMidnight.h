#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace pennwick {

// The moments at which the day shown by the list and the board moves on: the start of
// each local day in the Gregorian calendar, so a day of 23 or 25 hours still ends at
// the next day's start.
namespace EveryMidnight {
// The start of the day that holds `moment`, in `zone`; at or before `moment`.
QDateTime dayStart(const QDateTime& moment, const QTimeZone& zone);
// The start of the day after the one that `entry` starts; none past the calendar's end.
std::optional<QDateTime> next(const QDateTime& entry, const QTimeZone& zone);
// The first `count` entries from `start`, fewer when the calendar ends.
std::vector<QDateTime> entries(const QDateTime& start, const QTimeZone& zone, int count);
}  // namespace EveryMidnight

}  // namespace pennwick
