/*
 * Works out local day starts by stepping through calendar dates in a zone, never by adding hours.
 * `entries` begins with the start of the current day and then feeds each result back into `next`.
 */
#include "app/models/browsing/EveryMidnight.h"

namespace pennwick {

QDateTime EveryMidnight::dayStart(const QDateTime& moment, const QTimeZone& zone)
{
    // QDate is the proleptic Gregorian calendar whatever the user's locale prefers.
    return moment.toTimeZone(zone).date().startOfDay(zone);
}

std::optional<QDateTime> EveryMidnight::next(const QDateTime& entry, const QTimeZone& zone)
{
    const QDate day = entry.toTimeZone(zone).date().addDays(1);
    // Past the last date QDate can hold, `addDays` gives an invalid date.
    if (!day.isValid())
        return std::nullopt;
    const QDateTime start = day.startOfDay(zone);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

std::vector<QDateTime> EveryMidnight::entries(const QDateTime& start, const QTimeZone& zone, int count)
{
    std::vector<QDateTime> out;
    if (count <= 0)
        return out;
    // The first entry may lie before `start`: a count of 3 gives today's start and the two after
    // it.
    QDateTime entry = dayStart(start, zone);
    if (!entry.isValid())
        return out;
    out.push_back(entry);
    while (int(out.size()) < count) {
        const auto following = next(entry, zone);
        if (!following)
            break;
        entry = *following;
        out.push_back(entry);
    }
    return out;
}

}  // namespace pennwick
