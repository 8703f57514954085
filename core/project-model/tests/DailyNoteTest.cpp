/*
 * Tests the choice of today's note: how an instant becomes a title, which file counts as having
 * that title, and what opening the daily note leads to. The step is decided from the daily folder,
 * the title and the library's state, and the answer is to open a note, create one or ask for a
 * folder. When it asks, the name typed by the user goes through folderChoice, which finds an
 * existing folder or describes a new one. Library states are built by replaying events, so no test
 * here touches the disk.
 */
#include "core/project-model/DailyNote.h"
#include "core/project-model/tests/LibraryFixtures.h"
#include "testing/QtPrinters.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace {

LibraryEvent noteAt(const QString& path) { return LibraryEvent::noteRead(note(path)); }

const QString today = u"2024-03-05"_qs;

// For the literals of this test only: value() is taken unchecked, so the text must be a valid ISO
// date and time.
Instant at(const char* iso) { return Instant::fromDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)).value(); }

}  // namespace

// The same instant has different dates in different zones. At 23:30 UTC on the 5th, an offset of
// two hours already gives the 6th. The Los Angeles case is 23:30 on the 9th, eight hours behind
// UTC, because summer time starts there only at 10:00 UTC on the 10th. One hour behind UTC, the
// epoch itself falls on the last day of 1969.
TEST(DailyNote, TitleIsTheDateInTheZone)
{
    struct Case {
        const char* instant;
        QTimeZone zone;
        const char16_t* expected;
    } cases[] = {
        {"2024-03-05T23:30:00Z", QTimeZone::utc(), u"2024-03-05"},
        {"2024-03-05T23:30:00Z", QTimeZone(2 * 3600), u"2024-03-06"},
        {"2024-03-10T07:30:00Z", QTimeZone("America/Los_Angeles"), u"2024-03-09"},
        {"1970-01-01T00:00:00Z", QTimeZone(-3600), u"1969-12-31"},
        {"2024-03-05T12:00:00Z", QTimeZone(), u"0000-00-00"},  // no zone, no date
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyNote::title(at(c.instant), c.zone), QStringView(c.expected)) << c.instant;

    // Years are padded to four digits but not cut to them: 987 gains a zero and 12345 keeps its
    // five digits.
    EXPECT_EQ(DailyNote::title(987, 1, 2), u"0987-01-02");
    EXPECT_EQ(DailyNote::title(12345, 6, 7), u"12345-06-07");
}

// Only the title is compared by letter case; the extension may be written in either. The title
// must also match as a whole, so a file with "copy" after the date is not the daily note.
TEST(DailyNote, HasTitleCountsLetterCase)
{
    const FolderPath journal({u"Journal"_qs});
    EXPECT_TRUE(DailyNote::hasTitle(NotePath(journal, u"2024-03-05.md"_qs), u"2024-03-05"));
    EXPECT_TRUE(DailyNote::hasTitle(NotePath(journal, u"2024-03-05.MARKDOWN"_qs), u"2024-03-05"));
    EXPECT_FALSE(DailyNote::hasTitle(NotePath(journal, u"2024-03-05 copy.md"_qs), u"2024-03-05"));
    EXPECT_FALSE(DailyNote::hasTitle(NotePath(journal, u"Plan.md"_qs), u"plan"));
}

// Only notes directly in the daily folder count. If several have today's title, the exact ".md"
// extension wins, and otherwise plain text order decides: "MD" comes before "markdown" because
// capitals sort first. A daily folder that is gone leads to a question that proposes its old name,
// in its parent if that is still there and in the project folder if not.
TEST(DailyNote, StepOpensCreatesOrAsks)
{
    using Step = DailyNote::Step;
    const FolderPath journal = folder(u"Journal"_qs);
    // The library knows a folder here through the notes read in it: "Journal/a.md" is enough to
    // make Journal exist while Journal/2024 is gone.
    const FolderPath year = folder(u"Journal/2024"_qs);
    struct Case {
        const char* why;
        std::optional<FolderPath> daily;
        std::vector<LibraryEvent> events;
        Step expected;
    } cases[] = {
        {"no daily folder", std::nullopt, {}, Step::ask({u"Diary"_qs, FolderPath::root()})},
        {"today's note missing", journal, {noteAt(u"Journal/2024-03-04.md"_qs)}, Step::create(today, journal)},
        {"the .md file wins", journal,
         {noteAt(u"Journal/2024-03-05.markdown"_qs), noteAt(u"Journal/2024-03-05.md"_qs)},
         Step::open(notePath(u"Journal/2024-03-05.md"_qs))},
        {"then plain text order", journal,
         {noteAt(u"Journal/2024-03-05.markdown"_qs), noteAt(u"Journal/2024-03-05.MD"_qs)},
         Step::open(notePath(u"Journal/2024-03-05.MD"_qs))},
        {"a copy does not count", journal, {noteAt(u"Journal/2024-03-05 copy.md"_qs)}, Step::create(today, journal)},
        {"a subfolder's note does not count", journal, {noteAt(u"Journal/2024/2024-03-05.md"_qs)},
         Step::create(today, journal)},
        {"the project folder", FolderPath::root(), {noteAt(u"2024-03-05.md"_qs)},
         Step::open(notePath(u"2024-03-05.md"_qs))},
        {"gone, its parent still there", year, {noteAt(u"Journal/a.md"_qs)}, Step::ask({u"2024"_qs, journal})},
        {"gone with its parent", year, {noteAt(u"Other/a.md"_qs)}, Step::ask({u"2024"_qs, FolderPath::root()})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyNote::step(c.daily, today, u"Diary"_qs, stateAfter(c.events)), c.expected) << c.why;

    // Letter case counts: a note titled in other letters is not today's.
    const LibraryState upper = stateAfter({noteAt(u"Journal/Plan.md"_qs)});
    EXPECT_EQ(DailyNote::step(journal, u"plan"_qs, {}, upper), Step::create(u"plan"_qs, journal));
}

// The typed name is trimmed, then looked up among the direct children of the chosen place without
// regard to letter case. "Log" typed at the root is therefore a new folder, although Work holds
// one of that name. Empty, blank and hidden names and names with a slash are refused as
// invalidName.
TEST(DailyNote, FolderChoiceFindsAnExistingChildInAnyLetterCase)
{
    using Choice = DailyNote::FolderChoice;
    // The root holds two folders that differ in letter case alone, so that "DIARY" matches both
    // and the order has to decide.
    const LibraryState library = stateAfter({listing({}, {u"Diary"_qs, u"diary"_qs, u"Work"_qs}),
                                             listing(u"Work"_qs, {u"Log"_qs})});
    struct Case {
        const char16_t* typed;
        FolderPath place;
        Expected<Choice, WriteFailure> expected;
    } cases[] = {
        // Of two names that differ in letter case alone, the first in display order.
        {u"DIARY", FolderPath::root(), Choice::existing(folder(u"Diary"_qs))},
        {u"  log ", folder(u"Work"_qs), Choice::existing(folder(u"Work/Log"_qs))},
        {u"Log", FolderPath::root(), Choice::newFolder(u"Log"_qs, FolderPath::root())},
        {u" Journal\t", folder(u"Work"_qs), Choice::newFolder(u"Journal"_qs, folder(u"Work"_qs))},
        {u"", FolderPath::root(), Unexpected(WriteFailure::invalidName)},
        {u"   ", FolderPath::root(), Unexpected(WriteFailure::invalidName)},
        {u".hidden", FolderPath::root(), Unexpected(WriteFailure::invalidName)},
        {u"a/b", FolderPath::root(), Unexpected(WriteFailure::invalidName)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyNote::folderChoice(c.typed, c.place, library), c.expected)
            << QString::fromUtf16(c.typed).toStdString();
    // A new folder keeps its name and its place apart, and folder() joins them into the path it
    // will have.
    EXPECT_EQ(Choice::newFolder(u"Log"_qs, folder(u"Work"_qs)).folder(), folder(u"Work/Log"_qs));
}
