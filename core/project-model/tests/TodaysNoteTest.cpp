/*
 * Checks three things: how the row for today's note relates to the listed notes, how selections
 * turn into rows and back, and at which instants days begin in a time zone. The row tests share a
 * few fixed paths and build entries that differ only by path. The selection tests walk tables of
 * cases and print a case's reason when it fails. The day tests compare exact instants around clock
 * changes and at the end of the representable range.
 */
#include "core/project-model/TodaysNote.h"
#include "testing/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Fixes everything but the path, so comparisons in these tests turn on the path alone.
NoteEntry entry(const NotePath& path)
{
    return NoteEntry(path, Instant::fromSeconds(1), std::nullopt, NotePreview::text({}), NoteColor::none);
}

// The offset written in the string settles the instant, whatever zone the test machine uses. A
// string that does not parse gives an invalid date, hence no Instant, and value() then throws
// instead of comparing a wrong time.
Instant at(const char* isoWithOffset)
{
    return Instant::fromDateTime(QDateTime::fromString(QString::fromLatin1(isoWithOffset), Qt::ISODate)).value();
}

// These two share a file name and differ only in folder, so a comparison by name alone would fail
// the tests.
const NotePath todayInRoot(FolderPath::root(), u"2024-03-05.md"_qs);
const NotePath todayInJournal(FolderPath({u"Journal"_qs}), u"2024-03-05.md"_qs);
const NotePath other(FolderPath::root(), u"Ideas.md"_qs);

}  // namespace

TEST(TodayRow, OtherNotesLeaveOutTodaysNoteOnlyWhenItLivesInTheProjectFolder)
{
    const std::vector<NoteEntry> listed{entry(other), entry(todayInRoot), entry(todayInJournal)};
    EXPECT_EQ(TodayRow::note(entry(todayInRoot)).otherNotes(listed),
              (std::vector<NoteEntry>{entry(other), entry(todayInJournal)}));
    // The entry in the Journal folder stays listed even though it is the row's own note; only the
    // one in the root is taken out.
    EXPECT_EQ(TodayRow::note(entry(todayInJournal)).otherNotes(listed), listed);
    EXPECT_EQ(TodayRow::start().otherNotes(listed), listed);
}

TEST(TodayRow, NoteToPin)
{
    // A start row has no path of its own and answers with the path passed in. A note row answers
    // only when that path is its own.
    EXPECT_EQ(TodayRow::start().notePath(todayInJournal), todayInJournal);
    EXPECT_EQ(TodayRow::note(entry(todayInJournal)).notePath(todayInJournal), todayInJournal);
    EXPECT_EQ(TodayRow::note(entry(todayInJournal)).notePath(other), std::nullopt);
    EXPECT_EQ(TodayRow::note(entry(todayInJournal)).path(), todayInJournal);
    EXPECT_EQ(TodayRow::start().path(), std::nullopt);
}

TEST(ListRow, SelectedRows)
{
    using Rows = std::unordered_set<ListRow>;
    const std::optional<TodayRow> start = TodayRow::start();
    const std::optional<TodayRow> note = TodayRow::note(entry(todayInJournal));
    // The mark yields a row only when no notes are selected and today's row is the start row.
    struct Case {
        const char* why;
        std::unordered_set<NotePath> notes;
        bool startIsMarked;
        std::optional<TodayRow> today;
        Rows expected;
    } cases[] = {
        {"marked start row", {}, true, start, {ListRow::start()}},
        {"mark without a start row", {}, true, note, {}},
        {"mark without any row", {}, true, std::nullopt, {}},
        {"notes win over the mark", {other}, true, start, {ListRow::note(other)}},
        {"notes", {other, todayInJournal}, false, note, {ListRow::note(other), ListRow::note(todayInJournal)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRow::selectedRows(c.notes, c.startIsMarked, c.today), c.expected) << c.why;
}

TEST(ListRow, SelectionChange)
{
    using Change = ListRow::Change;
    const std::optional<TodayRow> note = TodayRow::note(entry(todayInJournal));
    // The last value of a Change is true only for the start row by itself. Beside a note it is
    // false, and the start row adds no path.
    struct Case {
        const char* why;
        std::unordered_set<ListRow> rows;
        std::optional<TodayRow> today;
        Change expected;
    } cases[] = {
        {"today's note alone is pinned", {ListRow::note(todayInJournal)}, note, {{todayInJournal}, todayInJournal, false}},
        {"today's note among others is pinned",
         {ListRow::note(todayInJournal), ListRow::note(other)},
         note,
         {{todayInJournal, other}, todayInJournal, false}},
        {"other notes only", {ListRow::note(other)}, note, {{other}, std::nullopt, false}},
        {"the start row alone", {ListRow::start()}, TodayRow::start(), {{}, std::nullopt, true}},
        {"the start row with notes", {ListRow::start(), ListRow::note(other)}, TodayRow::start(), {{other}, std::nullopt, false}},
        {"nothing", {}, std::nullopt, {{}, std::nullopt, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRow::selectionChange(c.rows, c.today), c.expected) << c.why;
}

TEST(TodaysNote, DayStartsFollowTheCalendarOfTheZone)
{
    const QTimeZone berlin("Europe/Berlin");
    std::vector<Instant> starts;
    // The range would run on far past these days, so the loop stops itself after three. The first
    // start is the midnight before the given 15:00. In UTC the last two are 30 March 23:00 and 31
    // March 22:00, so adding 24 hours each time would miss the third.
    for (Instant t : TodaysNote::dayStart(at("2024-03-30T15:00:00+01:00"), berlin)) {
        starts.push_back(t);
        if (starts.size() == 3)
            break;
    }
    // The clocks go forward on 31 March: that day has 23 hours.
    EXPECT_EQ(starts, (std::vector<Instant>{at("2024-03-30T00:00:00+01:00"), at("2024-03-31T00:00:00+01:00"),
                                            at("2024-04-01T00:00:00+02:00")}));

    // Where midnight does not exist, the day starts with its first hour.
    const QTimeZone santiago("America/Santiago");
    // Both sides are 04:00 UTC, a day apart: the clock jumps from 24:00 to 01:00.
    EXPECT_EQ(DayStarts::following(at("2022-09-10T00:00:00-04:00"), santiago), at("2022-09-11T01:00:00-03:00"));
    // A day the zone skipped altogether.
    const QTimeZone apia("Pacific/Apia");
    // From 29 December 10:00 UTC to 30 December 10:00 UTC: only 24 hours pass, yet the date moves
    // on by two.
    EXPECT_EQ(DayStarts::following(at("2011-12-29T00:00:00-10:00"), apia), at("2011-12-31T00:00:00+14:00"));
}

TEST(TodaysNote, DayStartsEndWhereNoInstantCanBeFormed)
{
    // Signed 64-bit nanoseconds run out late on 2262-04-11, so that day's midnight still fits.
    const DayStarts starts = TodaysNote::dayStart(at("2262-04-10T12:00:00Z"), QTimeZone::utc());
    auto it = starts.begin();
    ASSERT_NE(it, starts.end());
    EXPECT_EQ(*it, at("2262-04-10T00:00:00Z"));
    ++it;
    // An assertion that ends the test, since stepping on from the end would not be valid.
    ASSERT_NE(it, starts.end());
    ++it;  // 2262-04-12 lies past the last instant
    EXPECT_EQ(it, starts.end());

    // A default-constructed QTimeZone is invalid, and the range is then empty from the start.
    const DayStarts none = TodaysNote::dayStart(at("2024-01-01T00:00:00Z"), QTimeZone());
    EXPECT_EQ(none.begin(), none.end());
}
