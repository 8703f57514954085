/*
 * Checks how notes are ordered, how a sort changes when a key or direction is picked, and how a
 * sort is stored as JSON. Ordering is tested through entries, through pointers to entries and
 * through indices with prepared title keys, and these ways must agree. The central rule is that
 * the order is total: ties are broken down to the path, so neither the input order nor the sorting
 * algorithm can show in the result. Stored records are either refused for their shape, read as the
 * standard sort for their values, or restored exactly.
 */
#include "core/project-model/NoteSort.h"
#include "core/text/LocalizedOrder.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;

namespace {

using Key = NoteSort::Key;
using Direction = NoteSort::Direction;

// Passed to every comparison, so the results do not depend on the locale of the machine running
// the tests.
const QString locale = QStringLiteral("en_US");

// Times are whole seconds, with the edit time before the creation time. The folder is a list of
// path parts, and an empty list means the project folder.
NoteEntry note(QStringList folder, const QString& file, std::int64_t modified, std::int64_t created = 0,
               NoteColor color = NoteColor::none)
{
    return NoteEntry(NotePath(FolderPath(std::move(folder)), file), Instant::fromSeconds(modified),
                     Instant::fromSeconds(created), NotePreview::text({}), color);
}

NoteEntry colored(const QString& file, NoteColor color, std::int64_t modified = 0)
{
    return note({}, file, modified, 0, color);
}

QStringList descriptions(const std::vector<NoteEntry>& entries)
{
    QStringList out;
    for (const NoteEntry& e : entries)
        out.append(e.path.description());
    return out;
}

// Text that is not valid JSON gives an empty object here rather than an error, and so would look
// like a record with missing fields. Keep the table rows well formed, or a refusal may have the
// wrong cause.
QJsonValue parse(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

// Direction applies to the chosen key and not to the tie breaks. Equal dates fall back to the
// title ascending and then the path; equal names or colours fall back to the later edit and then
// the path. That is why A.md precedes b.md at equal edit dates in both directions.
TEST(NoteSort, OrdersByKeyThenByFixedTieBreaks)
{
    struct Case {
        const char* name;
        NoteSort sort;
        std::vector<NoteEntry> entries;
        QStringList expected;
    };
    // In label order, which is not the sort's colour order.
    const QStringList colorNames = {u"none"_qs,   u"gray"_qs, u"green"_qs, u"purple"_qs,
                                    u"blue"_qs,   u"yellow"_qs, u"red"_qs, u"orange"_qs};
    // Each file is named after its colour by using the raw value as an index, so the list of names
    // must follow the raw values and have an entry for each. The expected lists can then be read
    // as colours.
    std::vector<NoteEntry> everyColor;
    for (NoteColor color : NoteColors::allCases())
        everyColor.push_back(colored(colorNames[NoteColors::raw(color)] + u".md"_qs, color));
    // Where creation dates decide, the edit dates 9, 1 and 5 would give a, c, b, so the expected
    // b, c, a can only come from the creation dates 1, 3 and 2. In the last case y.md has the
    // latest edit of all and still follows the red notes, because having no colour puts a note
    // last before any date is looked at.
    const Case cases[] = {
        {"edited, newest first", {Key::dateEdited, Direction::descending},
         {note({}, u"a.md"_qs, 1), note({}, u"b.md"_qs, 3), note({}, u"c.md"_qs, 2)},
         {u"b.md"_qs, u"c.md"_qs, u"a.md"_qs}},
        {"edited, oldest first", {Key::dateEdited, Direction::ascending},
         {note({}, u"a.md"_qs, 1), note({}, u"b.md"_qs, 3), note({}, u"c.md"_qs, 2)},
         {u"a.md"_qs, u"c.md"_qs, u"b.md"_qs}},
        {"created, newest first", {Key::dateCreated, Direction::descending},
         {note({}, u"a.md"_qs, 9, 1), note({}, u"b.md"_qs, 1, 3), note({}, u"c.md"_qs, 5, 2)},
         {u"b.md"_qs, u"c.md"_qs, u"a.md"_qs}},
        {"equal edit dates: titles ascending, case ignored", {Key::dateEdited, Direction::descending},
         {note({}, u"b.md"_qs, 5), note({}, u"A.md"_qs, 5)}, {u"A.md"_qs, u"b.md"_qs}},
        {"equal edit dates do not reverse", {Key::dateEdited, Direction::ascending},
         {note({}, u"b.md"_qs, 5), note({}, u"A.md"_qs, 5)}, {u"A.md"_qs, u"b.md"_qs}},
        {"equal dates and titles: path order", {Key::dateCreated, Direction::descending},
         {note({u"z"_qs}, u"Plan.md"_qs, 5), note({u"a"_qs}, u"Plan.md"_qs, 5)}, {u"a/Plan.md"_qs, u"z/Plan.md"_qs}},
        {"one nanosecond apart", {Key::dateEdited, Direction::descending},
         {note({}, u"a.md"_qs, 5),
          NoteEntry(NotePath({}, u"b.md"_qs), Instant::fromSeconds(5) + Duration{1}, {}, NotePreview::text({}),
                    NoteColor::none)},
         {u"b.md"_qs, u"a.md"_qs}},
        {"names: digits by value, case ignored", {Key::name, Direction::ascending},
         {note({}, u"Note 10.md"_qs, 0), note({}, u"Banana.md"_qs, 0), note({}, u"apple.md"_qs, 0),
          note({}, u"Note 2.md"_qs, 0)},
         {u"apple.md"_qs, u"Banana.md"_qs, u"Note 2.md"_qs, u"Note 10.md"_qs}},
        {"names descending", {Key::name, Direction::descending},
         {note({}, u"Note 10.md"_qs, 0), note({}, u"apple.md"_qs, 0), note({}, u"Note 2.md"_qs, 0)},
         {u"Note 10.md"_qs, u"Note 2.md"_qs, u"apple.md"_qs}},
        {"equal names: later edited first in both directions", {Key::name, Direction::descending},
         {note({u"a"_qs}, u"Plan.md"_qs, 1), note({u"b"_qs}, u"Plan.md"_qs, 2)}, {u"b/Plan.md"_qs, u"a/Plan.md"_qs}},
        {"equal names and dates: path order", {Key::name, Direction::descending},
         {note({u"b"_qs}, u"Plan.md"_qs, 1), note({u"a"_qs}, u"Plan.md"_qs, 1)}, {u"a/Plan.md"_qs, u"b/Plan.md"_qs}},
        {"extensions are not part of the name", {Key::name, Direction::ascending},
         {note({}, u"Plan.markdown"_qs, 1), note({}, u"Plan.md"_qs, 2), note({}, u"Plan B.md"_qs, 3)},
         {u"Plan.md"_qs, u"Plan.markdown"_qs, u"Plan B.md"_qs}},
        {"colours ascending, colourless last", {Key::color, Direction::ascending},
         everyColor,
         {u"red.md"_qs, u"orange.md"_qs, u"yellow.md"_qs, u"green.md"_qs, u"blue.md"_qs, u"purple.md"_qs,
          u"gray.md"_qs, u"none.md"_qs}},
        {"colours descending, colourless still last", {Key::color, Direction::descending},
         everyColor,
         {u"gray.md"_qs, u"purple.md"_qs, u"blue.md"_qs, u"green.md"_qs, u"yellow.md"_qs, u"orange.md"_qs,
          u"red.md"_qs, u"none.md"_qs}},
        {"equal colours: later edited, then path", {Key::color, Direction::ascending},
         {colored(u"b.md"_qs, NoteColor::red, 1), colored(u"z.md"_qs, NoteColor::none, 1),
          colored(u"a.md"_qs, NoteColor::red, 1), colored(u"c.md"_qs, NoteColor::red, 2),
          colored(u"y.md"_qs, NoteColor::none, 3)},
         {u"c.md"_qs, u"a.md"_qs, u"b.md"_qs, u"y.md"_qs, u"z.md"_qs}},
    };
    for (const Case& c : cases) {
        const std::vector<NoteEntry> sorted = c.sort.sorted(c.entries, locale);
        EXPECT_EQ(descriptions(sorted), c.expected) << c.name;
        // Each neighbouring pair must be ordered one way and not the other. A comparison that
        // called two different notes equal would fail the first check, even if the sorted list
        // happened to look right.
        for (size_t i = 1; i < sorted.size(); ++i) {
            EXPECT_TRUE(c.sort.areInIncreasingOrder(sorted[i - 1], sorted[i], locale)) << c.name;
            EXPECT_FALSE(c.sort.areInIncreasingOrder(sorted[i], sorted[i - 1], locale)) << c.name;
        }
    }
}

TEST(NoteSort, EveryInputOrderGivesTheSameOutput)
{
    // Ties on every key: equal dates, equal titles in two folders, equal colours.
    const std::vector<NoteEntry> notes = {
        note({u"b"_qs}, u"plan.md"_qs, 5, 5, NoteColor::red), note({u"a"_qs}, u"Plan.md"_qs, 5, 5, NoteColor::red),
        note({}, u"Plan.markdown"_qs, 5, 7, NoteColor::none), note({}, u"note 2.md"_qs, 4, 5, NoteColor::none),
        note({}, u"Note 10.md"_qs, 5, 4, NoteColor::blue),
    };
    const auto byPath = [](const NoteEntry& a, const NoteEntry& b) { return a.path < b.path; };
    for (Key key : NoteSort::Keys::allCases) {
        for (Direction direction : NoteSort::Directions::allCases) {
            const NoteSort sort{key, direction};
            std::vector<NoteEntry> input = notes;
            // next_permutation stops after the last arrangement in the order of its comparison, so
            // the walk has to begin at the first one and use the same comparison. Started like
            // this, five different paths give all 5! = 120 input orders for each key and
            // direction.
            std::sort(input.begin(), input.end(), byPath);
            const QStringList expected = descriptions(sort.sorted(input, locale));
            do {
                // An assertion that ends the test is used here, so one broken order does not
                // report a failure for every remaining permutation.
                ASSERT_EQ(descriptions(sort.sorted(input, locale)), expected)
                    << NoteSort::Keys::raw(key).toStdString() << " "
                    << NoteSort::Directions::raw(direction).toStdString();
                // Sorted where they are held, they come in the same order.
                std::vector<const NoteEntry*> held;
                // The pointers refer into input, which is rearranged only when the loop moves on,
                // after the entries have been copied out again.
                for (const NoteEntry& entry : input)
                    held.push_back(&entry);
                std::vector<NoteEntry> throughPointers;
                for (const NoteEntry* entry : sort.sorted(std::move(held), locale))
                    throughPointers.push_back(*entry);
                ASSERT_EQ(descriptions(throughPointers), expected)
                    << NoteSort::Keys::raw(key).toStdString() << " "
                    << NoteSort::Directions::raw(direction).toStdString();
            } while (std::next_permutation(input.begin(), input.end(), byPath));
        }
    }
}

// Titles alike in their first letters, and short ones that begin the longer ones: by name
// they come as comparing each pair of titles puts them.
TEST(NoteSort, ByNameTitlesAlikeInTheirFirstLettersComeInTheTitlesOrder)
{
    // The titles include beginnings of one another, numbers that must compare by value (2, 9, 10)
    // and an accented letter far into the text. A shortcut that looks only at the start of a title
    // cannot settle these pairs.
    const QString titles[] = {u"Meeting notes of the project team 10"_qs, u"Meeting notes of the project team 9"_qs,
                              u"Meeting notes of the project team"_qs,    u"Meeting notes of the project"_qs,
                              u"Meeting notes of the project t\u00e9am"_qs, u"Meeting"_qs,
                              u"Meet"_qs,                                 u"meeting notes of the project team 2"_qs,
                              u"Me"_qs,                                   u"M"_qs};
    std::vector<NoteEntry> notes;
    for (const QString& title : titles)
        notes.push_back(note({}, title + u".md"_qs, 1));
    std::vector<NoteEntry> expected = notes;
    // The expected order comes straight from comparing whole titles, without NoteSort. std::sort
    // may swap equal elements, so no two titles here may compare as equal.
    std::sort(expected.begin(), expected.end(), [](const NoteEntry& a, const NoteEntry& b) {
        return text::localizedStandardCompare(a.path.title(), b.path.title(), locale) < 0;
    });
    EXPECT_EQ(descriptions(NoteSort{Key::name, Direction::ascending}.sorted(notes, locale)), descriptions(expected));
    // Reversing gives the descending order only because there are no ties; notes with equal names
    // would keep their tie order in both directions.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(descriptions(NoteSort{Key::name, Direction::descending}.sorted(notes, locale)), descriptions(expected));
}

TEST(NoteSort, ChoosingAKeyOrADirection)
{
    struct Case {
        NoteSort from;
        Key picked;
        NoteSort expected;
    };
    // Picking another key takes that key's own first direction, ascending for names and colours
    // and descending for dates, and drops the old one: from created ascending, picking edited
    // gives descending. Picking the current key again keeps the direction, so edited ascending
    // stays as it is and does not toggle.
    const Case cases[] = {
        {NoteSort::standard(), Key::name, {Key::name, Direction::ascending}},
        {NoteSort::standard(), Key::dateEdited, {Key::dateEdited, Direction::descending}},
        {{Key::dateEdited, Direction::ascending}, Key::dateEdited, {Key::dateEdited, Direction::ascending}},
        {{Key::name, Direction::descending}, Key::color, {Key::color, Direction::ascending}},
        {{Key::name, Direction::descending}, Key::name, {Key::name, Direction::descending}},
        {{Key::color, Direction::descending}, Key::dateCreated, {Key::dateCreated, Direction::descending}},
        {{Key::dateCreated, Direction::ascending}, Key::dateEdited, {Key::dateEdited, Direction::descending}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.choosingKey(c.picked), c.expected) << NoteSort::Keys::raw(c.picked).toStdString();

    EXPECT_EQ(NoteSort::standard().choosingDirection(Direction::ascending),
              (NoteSort{Key::dateEdited, Direction::ascending}));
    // A default-made sort equals the standard one, newest edit first.
    EXPECT_EQ(NoteSort(), (NoteSort{Key::dateEdited, Direction::descending}));
    // The first direction in each pair is the one a newly picked key starts with.
    EXPECT_EQ(NoteSort::Keys::directions(Key::dateCreated),
              (std::array{Direction::descending, Direction::ascending}));
    EXPECT_EQ(NoteSort::Keys::directions(Key::color), (std::array{Direction::ascending, Direction::descending}));
}

TEST(NoteSort, RawTextsMatchExactly)
{
    for (Key key : NoteSort::Keys::allCases)
        EXPECT_EQ(NoteSort::Keys::fromRaw(NoteSort::Keys::raw(key)), key);
    for (Direction direction : NoteSort::Directions::allCases)
        EXPECT_EQ(NoteSort::Directions::fromRaw(NoteSort::Directions::raw(direction)), direction);
    // Letter case and stray spaces are not forgiven, so a raw text has to be stored exactly as
    // raw() gives it.
    EXPECT_FALSE(NoteSort::Keys::fromRaw(u"Name"));
    EXPECT_FALSE(NoteSort::Keys::fromRaw(u"name "));
    EXPECT_FALSE(NoteSort::Directions::fromRaw(u"Ascending"));
}

TEST(StoredNoteSort, RoundTripsEverySort)
{
    for (Key key : NoteSort::Keys::allCases) {
        for (Direction direction : NoteSort::Directions::allCases) {
            const NoteSort sort{key, direction};
            const StoredNoteSort stored = StoredNoteSort::make(sort);
            const QJsonObject json = stored.toJson();
            // The record holds exactly the version, the key and the direction. A further field
            // would change the stored format and must be added here on purpose.
            EXPECT_EQ(json.size(), 3);
            EXPECT_EQ(json.value(u"version"_qs), QJsonValue(1));
            const auto decoded = StoredNoteSort::fromJson(json);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(*decoded, stored);
            EXPECT_EQ(decoded->noteSort(), sort);
        }
    }
}

TEST(StoredNoteSort, ReadsUnusableRecordsAsTheStandardSort)
{
    struct Case {
        const char* json;
        NoteSort expected;
    };
    // These records have the right fields and types, so decoding succeeds, and what they say
    // decides the sort. Field order and extra fields do not matter, and 1.0 counts as version 1.
    // One unusable value discards the whole record: "name" with the direction "up" gives the
    // standard sort, not names in some default direction. Another version does the same even if
    // its key and direction are known.
    const Case cases[] = {
        {R"({"version": 1, "key": "name", "direction": "ascending"})", {Key::name, Direction::ascending}},
        {R"({"direction": "descending", "key": "color", "version": 1, "extra": [1]})",
         {Key::color, Direction::descending}},
        {R"({"version": 1.0, "key": "dateCreated", "direction": "ascending"})",
         {Key::dateCreated, Direction::ascending}},
        {R"({"version": 2, "key": "name", "direction": "ascending"})", NoteSort::standard()},
        {R"({"version": 0, "key": "name", "direction": "ascending"})", NoteSort::standard()},
        {R"({"version": 1, "key": "name", "direction": "up"})", NoteSort::standard()},
        {R"({"version": 1, "key": "Name", "direction": "ascending"})", NoteSort::standard()},
        {R"({"version": 1, "key": "size", "direction": "ascending"})", NoteSort::standard()},
    };
    for (const Case& c : cases) {
        const auto decoded = StoredNoteSort::fromJson(parse(c.json));
        ASSERT_TRUE(decoded) << c.json;
        EXPECT_EQ(decoded->noteSort(), c.expected) << c.json;
    }
}

TEST(StoredNoteSort, RefusesRecordsOfAnotherShape)
{
    // Here a field is missing or has the wrong type, so there is no record at all, in contrast to
    // a well-typed but unknown value. A version must be a whole number in integer range, which
    // rules out 1.5 and 1e300 as well as the text "1".
    const char* refused[] = {
        R"({"version": 1, "key": "name"})",
        R"({"key": "name", "direction": "ascending"})",
        R"({"version": 1, "direction": "ascending"})",
        R"({"version": "1", "key": "name", "direction": "ascending"})",
        R"({"version": 1.5, "key": "name", "direction": "ascending"})",
        R"({"version": 1e300, "key": "name", "direction": "ascending"})",
        R"({"version": null, "key": "name", "direction": "ascending"})",
        R"({"version": 1, "key": 2, "direction": "ascending"})",
        R"({"version": 1, "key": "name", "direction": true})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(StoredNoteSort::fromJson(parse(text))) << text;
    // A plain string is refused too, even one that is a valid key name.
    EXPECT_FALSE(StoredNoteSort::fromJson(QJsonValue(u"name"_qs)));
}

// Sorting from the heads of the titles' keys gives what sorting with the whole keys gives,
// in every order, and asks for a whole key only where two heads are equal.
TEST(NoteSort, FromKeyHeadsWholeKeysAreMadeOnlyForEqualHeads)
{
    const QString titles[] = {u"Meeting notes of the project team 10"_qs, u"Meeting notes of the project team 9"_qs,
                              u"Meeting notes of the project t\u00e9am"_qs, u"Meeting"_qs, u"meeting"_qs, u"Zoo"_qs,
                              u"Caf\u00e9 2"_qs, u"Cafe 10"_qs, u"\u65e5\u8a18"_qs, u"M"_qs};
    std::vector<NoteEntry> notes;
    // The remainders spread folders, dates and colours so that many notes tie on each of them.
    // Entry 7, for example, lies in the project folder, was edited at 1 and created at 3, and has
    // the second colour. Ties on dates and colours force the sort down to its later tie breaks.
    for (int i = 0; i < int(std::size(titles)); ++i)
        notes.push_back(note(i % 3 == 0 ? QStringList{u"Work"_qs} : QStringList{}, titles[i] + u".md"_qs, i % 2,
                             i % 4, NoteColors::allCases()[std::size_t(i % 3)]));
    std::vector<QByteArray> keys;
    std::vector<TitleHead> heads;
    // Keys and heads are filled in step with the notes, so one index stands for the same note in
    // all three vectors.
    for (const NoteEntry& entry : notes) {
        keys.push_back(text::localizedSortKey(entry.path.title(), locale));
        heads.push_back(titleHeadOf(keys.back()));
    }
    for (Key key : NoteSort::Keys::allCases) {
        for (Direction direction : NoteSort::Directions::allCases) {
            const NoteSort sort{key, direction};
            SCOPED_TRACE(NoteSort::Keys::raw(key).toStdString() + " " + NoteSort::Directions::raw(direction).toStdString());
            // Starts at zero again for each key and direction, so the limit of one request per
            // note holds for a single ordering.
            std::vector<int> asked(notes.size(), 0);
            // The result is a list of positions in notes, not of entries. The second function
            // names its return type so that it hands out a reference to the stored key; a plain
            // auto return would copy the key at each call.
            const std::vector<std::size_t> order = sort.order(
                notes, [&](std::size_t i) { return heads[i]; },
                [&](std::size_t i) -> const QByteArray& {
                    ++asked[i];
                    return keys[i];
                },
                locale);
            std::vector<NoteEntry> ordered;
            for (const std::size_t i : order)
                ordered.push_back(notes[i]);
            // sorted() serves as the reference, so working from heads may save effort but must not
            // change a single position.
            EXPECT_EQ(descriptions(ordered), descriptions(sort.sorted(notes, locale)));
            for (std::size_t i = 0; i < notes.size(); ++i) {
                EXPECT_LE(asked[i], 1) << i;
                if (asked[i] > 0) {
                    // The count includes the note's own head, so at least 2 means that another
                    // note shares it. A whole key requested for a head that occurs once would be
                    // wasted work, as the head alone already places that title.
                    EXPECT_GE(std::count(heads.begin(), heads.end(), heads[i]), 2) << i;
                }
            }
        }
    }
}
