/*
 * Checks which form a note's date takes beside a given present moment, and how strong a tint is
 * for each place and appearance. Times are written as clock readings in a zone and turned into
 * instants by at.
 */
#include "core/project-model/NoteDate.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const QTimeZone berlin("Europe/Berlin");
const QTimeZone newYork("America/New_York");

// Reads the text as the clock on the wall in the given zone.
Instant at(const char* isoLocal, const QTimeZone& zone)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(isoLocal), Qt::ISODate);
    // Keeps the date and clock reading and changes the zone they are meant in. Converting with
    // toTimeZone would keep the moment and shift the reading instead.
    t.setTimeZone(zone);
    return Instant::fromDateTime(t).value();
}

}  // namespace

TEST(NoteDate, ChoosesTheFormByCalendarDays)
{
    // Named zones need the system's time zone data; without it the rows below would mean nothing.
    ASSERT_TRUE(berlin.isValid());
    struct Case {
        const char* date;
        const char* now;
        NoteDate form;
    };
    // Weekdays reach back six calendar days, whatever the hour: from 15 May, the 9th is still a
    // weekday and the 8th, seven days back, is a date.
    const Case cases[] = {
        {"2024-05-15T00:01", "2024-05-15T14:00", NoteDate::time},
        {"2024-05-15T23:59", "2024-05-15T14:00", NoteDate::time},  // later today than now
        {"2024-05-14T23:59", "2024-05-15T00:01", NoteDate::weekday},
        {"2024-05-09T00:00", "2024-05-15T14:00", NoteDate::weekday},
        {"2024-05-09T23:59", "2024-05-15T14:00", NoteDate::weekday},
        {"2024-05-08T23:59", "2024-05-15T14:00", NoteDate::date},
        {"2024-05-16T00:00", "2024-05-15T14:00", NoteDate::date},  // tomorrow
        {"2023-05-15T14:00", "2024-05-15T14:00", NoteDate::date},
        // The clocks go forward on 31 March: 23 hours later is still the next day.
        {"2024-03-31T00:10", "2024-04-01T00:30", NoteDate::weekday},
        // They go back on 27 October: 24 hours and 40 minutes later is still the same day.
        {"2024-10-27T00:10", "2024-10-27T23:50", NoteDate::time},
        {"2024-10-20T23:00", "2024-10-27T00:30", NoteDate::date},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteDates::forInstant(at(c.date, berlin), at(c.now, berlin), berlin), c.form)
            << c.date << " at " << c.now;
}

TEST(NoteDate, CountsDaysInTheGivenTimeZone)
{
    ASSERT_TRUE(newYork.isValid());
    const Instant date = at("2024-05-15T23:30", QTimeZone::utc());  // 01:30 in Berlin, 19:30 in New York
    const Instant now = at("2024-05-16T10:00", QTimeZone::utc());
    // Now is 16 May in both cities, but the note falls on the 16th in Berlin and on the 15th in
    // New York.
    EXPECT_EQ(NoteDates::forInstant(date, now, berlin), NoteDate::time);
    EXPECT_EQ(NoteDates::forInstant(date, now, newYork), NoteDate::weekday);
    // A default-made QTimeZone is invalid, and the answer is then the plain date.
    EXPECT_EQ(NoteDates::forInstant(date, now, QTimeZone()), NoteDate::date);
}

TEST(TintPlace, OpacityByPlaceAndAppearance)
{
    struct Case {
        TintPlace place;
        TintAppearance appearance;
        double opacity;
    };
    const Case cases[] = {
        {TintPlace::row, TintAppearance::dark, 0.14},   {TintPlace::row, TintAppearance::light, 0.18},
        {TintPlace::card, TintAppearance::dark, 0.14},  {TintPlace::card, TintAppearance::light, 0.18},
        {TintPlace::note, TintAppearance::dark, 0.08},  {TintPlace::note, TintAppearance::light, 0.10},
    };
    for (const Case& c : cases) {
        // No color means no opacity at all, not an opacity of zero.
        for (NoteColor color : NoteColors::allCases()) {
            const auto opacity = TintPlaces::opacity(c.place, c.appearance, color);
            if (color == NoteColor::none)
                EXPECT_FALSE(opacity);
            else
                EXPECT_EQ(opacity, c.opacity);
        }
    }
}
