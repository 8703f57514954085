/*
 * Checks the day and sort logic behind browsing: the starts of local days across clock changes, a
 * clock that announces a new day, the invitation's texts and line counts, and the items and
 * choices of the sort menu. Dates are built in a named zone, so no result depends on the zone of
 * the machine. The clock test supplies both time and zone through lambdas and calls tick() itself,
 * so it never waits. The sort tests compare whole lists or walk tables of cases.
 */
#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/SortChoices.h"
#include "app/models/browsing/TodayTexts.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace pennwick;

namespace todayAndSortTest {

// Hour and minute default to 0, so a bare date means 00:00 of that day in the zone.
QDateTime local(const QTimeZone& zone, int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), zone);
}

TEST(EveryMidnight, EntriesAreTheStartsOfLocalDaysAcrossClockChanges)
{
    struct Case {
        const char* zone;
        // A function rather than a value, because the QTimeZone is built from the name only inside
        // the loop; a lambda without captures converts to this pointer.
        QDateTime (*start)(const QTimeZone&);
        std::vector<qint64> hoursBetween;
    };
    const Case cases[] = {
        // Spring forward on 31 March: that day lasts 23 hours.
        {"Europe/Berlin", [](const QTimeZone& z) { return local(z, 2024, 3, 30, 15, 20); }, {24, 23, 24}},
        // Fall back on 27 October: 25 hours.
        {"Europe/Berlin", [](const QTimeZone& z) { return local(z, 2024, 10, 26, 0, 0); }, {24, 25, 24}},
        {"America/New_York", [](const QTimeZone& z) { return local(z, 2024, 3, 9, 23, 59); }, {24, 23, 24}},
        {"UTC", [](const QTimeZone& z) { return local(z, 2024, 2, 28, 12, 0); }, {24, 24, 24}},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        const QDateTime start = c.start(zone);
        // Four entries leave three gaps, one for each number in hoursBetween.
        const auto entries = EveryMidnight::entries(start, zone, 4);
        ASSERT_EQ(entries.size(), 4u);
        // The first entry is the start of the day that holds the given time: 15:20 on 30 March
        // gives 00:00 on 30 March. The 26 October case begins exactly at midnight and is its own
        // first entry, hence "less or equal".
        EXPECT_LE(entries[0], start);
        EXPECT_EQ(entries[0].toTimeZone(zone).date(), start.date());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].toTimeZone(zone).time(), QTime(0, 0)) << c.zone << i;
            EXPECT_EQ(entries[i].toTimeZone(zone).date(), start.date().addDays(qint64(i))) << c.zone << i;
        }
        // secsTo() counts elapsed time, not wall-clock time: Berlin's 31 March gives 82800
        // seconds, which is 23 hours.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i)
            EXPECT_EQ(entries[i].secsTo(entries[i + 1]) / 3600, c.hoursBetween[i]) << c.zone << i;
    }
}

TEST(EveryMidnight, ADayThatStartsLaterThanMidnightStartsWhenItBegins)
{
    // São Paulo skipped from 00:00 to 01:00 on 4 November 2018.
    const QTimeZone zone("America/Sao_Paulo");
    // Two entries from the evening of the 3rd are that day's own start and the start of the 4th,
    // the day under test.
    const auto entries = EveryMidnight::entries(local(zone, 2018, 11, 3, 18), zone, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].toTimeZone(zone).date(), QDate(2018, 11, 4));
    EXPECT_EQ(entries[1].toTimeZone(zone).time(), QTime(1, 0));
}

TEST(MidnightClock, RearmsAtTheNextLocalDayStart)
{
    pennwick::testing::application<QGuiApplication>();
    const QTimeZone zone("Europe/Berlin");
    QDateTime now = local(zone, 2024, 3, 30, 23, 0);
    // Both lambdas capture by reference, so assigning to now moves the time the clock reads.
    MidnightClock clock([&] { return now; }, [&] { return zone; });
    int changes = 0;
    QObject::connect(&clock, &MidnightClock::dayChanged, [&] { ++changes; });
    EXPECT_EQ(clock.msecsToNextDay(), 3600 * 1000);

    // Assigning only changes what the lambda returns; the call of tick() stands in for the timer.
    now = local(zone, 2024, 3, 31, 0, 0);
    clock.tick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clock.today(), QDate(2024, 3, 31));
    EXPECT_EQ(clock.msecsToNextDay(), 23 * 3600 * 1000);  // the short day

    clock.tick();  // a timer that fires twice in one day tells nothing new
    EXPECT_EQ(changes, 1);
}

TEST(TodayTexts, LabelsAndRoomOfTheInvitation)
{
    EXPECT_EQ(TodayTexts::today(), u"Today");
    EXPECT_EQ(TodayTexts::markDescription(), u"Today’s note");
    EXPECT_EQ(TodayTexts::start(), u"Start today’s note");

    using Lines = TodayTexts::InvitationLines;
    EXPECT_EQ(TodayTexts::invitationLines(ExcerptLines::three), (Lines{3, 3, 2}));
    EXPECT_EQ(TodayTexts::invitationLines(ExcerptLines::one), (Lines{1, 1, 2}));
    EXPECT_EQ(TodayTexts::invitationLines(ExcerptLines::none), (Lines{1, 1, 2}));
    EXPECT_EQ(TodayTexts::invitationLines(std::nullopt), (Lines{1, 0, 4}));  // the board
}

// Marks the checked item with a star, so one comparison covers the texts, their order and the
// check.
QStringList labels(const std::vector<SortChoices::DirectionItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.label + (item.checked ? "*" : "");
    return out;
}

TEST(SortChoices, KeysInMenuOrderWithTheCurrentChecked)
{
    const auto items = SortChoices::keyItems({NoteSort::Key::name, NoteSort::Direction::descending});
    QStringList out;
    for (const auto& item : items)
        out << item.label + (item.checked ? "*" : "");
    EXPECT_EQ(out, (QStringList{"Date Edited", "Date Created", "Name*", "Color"}));
}

TEST(SortChoices, DirectionItemsFollowTheKey)
{
    using K = NoteSort::Key;
    using D = NoteSort::Direction;
    struct Case {
        NoteSort sort;
        QStringList items;
    };
    // The direction listed first depends on the key: descending for the dates (Newest First),
    // ascending for name (A to Z) and color (File Manager Order). The star must therefore follow
    // the direction and not the position.
    const Case cases[] = {
        {{K::dateEdited, D::descending}, {"Newest First*", "Oldest First"}},
        {{K::dateCreated, D::ascending}, {"Newest First", "Oldest First*"}},
        {{K::name, D::ascending}, {"A to Z*", "Z to A"}},
        {{K::color, D::descending}, {"File Manager Order", "Reverse Order*"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(SortChoices::directionItems(c.sort)), c.items);
}

TEST(SortChoices, PickingAKey)
{
    using K = NoteSort::Key;
    using D = NoteSort::Direction;
    struct Case {
        NoteSort current;
        K picked;
        NoteSort result;
    };
    // The direction stays as it was in every case: name descending becomes date edited descending.
    // Picking the key already in use changes nothing and does not reverse the order.
    const Case cases[] = {
        {{K::name, D::descending}, K::dateEdited, {K::dateEdited, D::descending}},
        {{K::name, D::descending}, K::name, {K::name, D::descending}},
        {{K::dateEdited, D::ascending}, K::color, {K::color, D::ascending}},
        {{K::color, D::descending}, K::dateCreated, {K::dateCreated, D::descending}},
        {{K::dateCreated, D::ascending}, K::dateCreated, {K::dateCreated, D::ascending}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.current.choosingKey(c.picked), c.result);
}

}  // namespace todayAndSortTest
