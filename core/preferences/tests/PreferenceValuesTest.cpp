/*
 * Tests the setting values, their key names and their stored records, from single look-ups up to a
 * whole PennwickPreferences. Records are built in two ways: directly, to give the look-ups
 * versions and values that make() would not produce, and from JSON text through decoded(), to test
 * which shapes are accepted. A refusal can therefore show up at either stage: as a record that
 * does not decode, or as one that decodes and then falls back.
 */
#include "core/preferences/PennwickPreferences.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>

using namespace pennwick;

namespace {

// Text that does not parse becomes an empty object, so a literal meant to be refused for its shape
// must still be valid JSON.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Drops the error and keeps only whether decoding worked, so the expectations below do not tell
// one kind of failure from another.
template <typename T>
std::optional<T> decoded(const char* json)
{
    auto d = T::fromJson(object(json));
    return d ? std::optional<T>(*d) : std::nullopt;
}

}  // namespace

// The loops prove that each value survives being written and read. The lines after them pin what a
// round trip cannot show: the spelling itself, and that letter case counts.
TEST(PreferenceValues, RawValuesAndLookUps)
{
    for (const auto size : TextSizes::allCases)
        EXPECT_EQ(TextSizes::fromRaw(TextSizes::raw(size)), size);
    for (const auto font : NoteFonts::allCases)
        EXPECT_EQ(NoteFonts::fromRaw(NoteFonts::raw(font)), font);
    for (const auto start : NoteStarts::allCases)
        EXPECT_EQ(NoteStarts::fromRaw(NoteStarts::raw(start)), start);
    EXPECT_EQ(TextSizes::raw(TextSize::extraLarge), "extraLarge");
    EXPECT_EQ(TextSizes::fromRaw(u"Medium"), std::nullopt);
    EXPECT_EQ(NoteFonts::fromRaw(u"Serif"), std::nullopt);
    EXPECT_EQ(NoteStarts::fromRaw(u""), std::nullopt);

    EXPECT_EQ(ExcerptLineCounts::fromRaw(0), ExcerptLines::none);
    EXPECT_EQ(ExcerptLineCounts::fromRaw(3), ExcerptLines::three);
    // One past each end of the range, and a number too large for an int, which must not be
    // narrowed before it is checked.
    for (const std::int64_t bad : {std::int64_t(4), std::int64_t(-1), std::numeric_limits<std::int64_t>::max()})
        EXPECT_EQ(ExcerptLineCounts::fromRaw(bad), std::nullopt) << bad;
    EXPECT_EQ(ExcerptLineCounts::lineCount(ExcerptLines::none), 1);
    EXPECT_EQ(ExcerptLineCounts::lineCount(ExcerptLines::three), 3);
    EXPECT_FALSE(ExcerptLineCounts::showsExcerpt(ExcerptLines::none));
    EXPECT_TRUE(ExcerptLineCounts::showsExcerpt(ExcerptLines::one));

    EXPECT_EQ(TextSizes::pointSize(TextSize::small, 13), 12);        // 11.7
    EXPECT_EQ(TextSizes::pointSize(TextSize::extraLarge, 15), 23);   // 22.5, away from zero
    EXPECT_EQ(TextSizes::pointSize(TextSize::large, 13), 16);        // 16.25
    EXPECT_EQ(NoteFonts::standard(NoteMode::edit), NoteFont::monospaced);
    EXPECT_EQ(NoteFonts::standard(NoteMode::read), NoteFont::system);
}

// Small and medium share their widths. At extra large the ideal width would be 332 and meets the
// maximum of 320.
TEST(PreferenceValues, FolderColumnWidths)
{
    struct Case {
        TextSize size;
        FolderColumnWidth width;
    } cases[] = {
        {TextSize::small, {180, 220, 320}},
        {TextSize::medium, {180, 220, 320}},
        {TextSize::large, {224, 276, 320}},
        {TextSize::extraLarge, {272, 320, 320}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderColumnWidth::forSize(c.size), c.width) << TextSizes::raw(c.size).toStdString();
}

// Changing one area or mode must leave the others at their defaults.
TEST(PreferenceValues, SizesAndFontsByAreaAndMode)
{
    PennwickPreferences p;
    p.setSize(TextSize::large, TextArea::board);
    EXPECT_EQ(p.size(TextArea::board), TextSize::large);
    EXPECT_EQ(p.size(TextArea::notes), TextSize::medium);
    p.readingFont = NoteFont::serif;
    EXPECT_EQ(p.font(NoteMode::read), NoteFont::serif);
    EXPECT_EQ(p.font(NoteMode::edit), NoteFont::monospaced);

    PennwickPreferences atRoot;
    // An empty path is the project folder, a choice the user made, while the default is no folder
    // at all; the two must not compare equal.
    atRoot.dailyFolder = FolderPath();
    EXPECT_NE(atRoot, PennwickPreferences::defaults());
}

TEST(PreferenceKeys, NamesInKeyOrder)
{
    EXPECT_EQ(PreferenceKeys::name(PreferenceKey::openingLayout), "pennWick.openingLayout");
    EXPECT_EQ(PreferenceKeys::name(PreferenceKey::noteListTextSize), "pennWick.noteListTextSize");
    EXPECT_EQ(PreferenceKeys::name(PreferenceKey::noteSort), "pennWick.noteSort");
    EXPECT_EQ(PreferenceKeys::textSizeKey(TextArea::folders), PreferenceKey::folderTextSize);
    EXPECT_EQ(PreferenceKeys::textSizeKey(TextArea::note), PreferenceKey::noteTextSize);
    EXPECT_EQ(PreferenceKeys::fontKey(NoteMode::read), PreferenceKey::readingFont);
    // The number of lines in the setting list; it changes with each setting added or removed. Two
    // settings with the same name would also make the set smaller.
    EXPECT_EQ(PreferenceKeys::syncedKeys().size(), 11);
    EXPECT_TRUE(PreferenceKeys::syncedKeys().contains("pennWick.dailyFolder"));
}

// Mixes good, outdated and unknown records in one set, so that a bad record is seen to cost only
// its own setting.
TEST(StoredPreferences, EachFieldFallsBackOnItsOwn)
{
    EXPECT_EQ(PennwickPreferences::from({}), PennwickPreferences::defaults());

    StoredPreferenceRecords records;
    records.openingLayout = StoredNotesLayout::make(NotesLayout::board);
    records.folderTextSize = StoredTextSize{2, TextSize::large};  // another version
    records.noteListTextSize = StoredTextSize::make(TextSize::small);
    records.boardTextSize = StoredTextSize::make(TextSize::extraLarge);
    // The version is current but 4 is out of range, so the value alone causes the fallback.
    records.excerptLines = StoredExcerptLines{1, 4};
    records.dailyFolder = StoredDailyFolder{1, {"Journal", "Daily"}};
    // Falls back to monospaced, the editing setting's own default, and not to the system font that
    // an empty StoredNoteFont holds.
    records.editingFont = StoredNoteFont{2, NoteFont::serif};
    records.readingFont = StoredNoteFont::make(NoteFont::rounded);
    records.newNoteStart = StoredNoteStart::make(NoteStart::text);
    records.noteSort = StoredNoteSort{1, "name", "sideways"};

    const auto p = PennwickPreferences::from(records);
    EXPECT_EQ(p.openingLayout, NotesLayout::board);
    EXPECT_EQ(p.folders, TextSize::medium);
    EXPECT_EQ(p.notes, TextSize::small);
    EXPECT_EQ(p.board, TextSize::extraLarge);
    // No record was given for this one, which ends in the same default as the outdated record for
    // folders.
    EXPECT_EQ(p.note, TextSize::medium);
    EXPECT_EQ(p.excerptLines, ExcerptLines::two);
    EXPECT_EQ(p.dailyFolder, FolderPath({"Journal", "Daily"}));
    EXPECT_EQ(p.editingFont, NoteFont::monospaced);
    EXPECT_EQ(p.readingFont, NoteFont::rounded);
    EXPECT_EQ(p.newNoteStart, NoteStart::text);
    // The known key "name" is dropped along with the unknown direction: the sort falls back as a
    // whole.
    EXPECT_EQ(p.noteSort, NoteSort::standard());  // not name descending

    records.excerptLines = StoredExcerptLines{1, 3};
    // The capital letter makes this an unknown layout, so the result changes from board back to
    // list.
    records.openingLayout = StoredNotesLayout{1, "Board"};
    records.noteSort = StoredNoteSort{1, "name", "ascending"};
    const auto q = PennwickPreferences::from(records);
    EXPECT_EQ(q.excerptLines, ExcerptLines::three);
    EXPECT_EQ(q.openingLayout, NotesLayout::list);
    EXPECT_EQ(q.noteSort, (NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending}));
    // Below the range, where 4 above was past its upper end.
    records.excerptLines = StoredExcerptLines{1, -1};
    EXPECT_EQ(PennwickPreferences::from(records).excerptLines, ExcerptLines::two);
}

// The good names placed before the bad ones show that no partial path is returned.
TEST(StoredPreferences, DailyFolderNamesFromElsewhere)
{
    // The last row joins its text in pieces because a plain literal would end at the NUL.
    struct Case {
        QStringList components;
        std::optional<FolderPath> folder;
    } cases[] = {
        {{}, FolderPath()},
        {{"Journal", "2024"}, FolderPath({"Journal", "2024"})},
        {{"Journal", ".hidden"}, std::nullopt},
        {{"Journal", ".."}, std::nullopt},
        {{"a/b"}, std::nullopt},
        {{"Journal", "a:b"}, std::nullopt},
        {{"Journal", ""}, std::nullopt},
        {{QString("ab") + QChar(u'\0') + "cd"}, std::nullopt},
    };
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    for (const auto& c : cases)
        EXPECT_EQ((StoredDailyFolder{1, c.components}.folderPath()), c.folder) << c.components.join('|').toStdString();
    // The name is a good one, so only the version can refuse it.
    EXPECT_EQ((StoredDailyFolder{2, {"Journal"}}.folderPath()), std::nullopt);
}

TEST(StoredPreferences, JsonShapes)
{
    // The fields come in the other order here, which makes no difference.
    EXPECT_EQ(decoded<StoredTextSize>(R"({"size":"large","version":1})"), StoredTextSize::make(TextSize::large));
    // Another version still decodes and keeps its number; only the look-up turns it down.
    EXPECT_EQ(decoded<StoredTextSize>(R"({"version":2,"size":"small"})"), (StoredTextSize{2, TextSize::small}));
    EXPECT_EQ(decoded<StoredTextSize>(R"({"version":1,"size":"huge"})"), std::nullopt);
    EXPECT_EQ(decoded<StoredTextSize>(R"({"version":1})"), std::nullopt);
    EXPECT_EQ(decoded<StoredTextSize>(R"({"version":"1","size":"small"})"), std::nullopt);
    // Decodes although 9 is no valid count, while an unknown size text above does not: numbers are
    // checked for range only in known().
    EXPECT_EQ(decoded<StoredExcerptLines>(R"({"version":1,"lines":9})"), (StoredExcerptLines{1, 9}));
    EXPECT_EQ(decoded<StoredExcerptLines>(R"({"version":1,"lines":"2"})"), std::nullopt);
    EXPECT_EQ(decoded<StoredExcerptLines>(R"({"version":1,"lines":1.5})"), std::nullopt);
    EXPECT_EQ(decoded<StoredDailyFolder>(R"({"version":1,"components":["a","b"]})"),
              (StoredDailyFolder{1, {"a", "b"}}));
    // One component of the wrong type refuses the whole record; it is not skipped.
    EXPECT_EQ(decoded<StoredDailyFolder>(R"({"version":1,"components":["a",2]})"), std::nullopt);
    EXPECT_EQ(decoded<StoredDailyFolder>(R"({"version":1,"components":"a"})"), std::nullopt);
    // Fields the record does not know are ignored.
    EXPECT_EQ(decoded<StoredNoteFont>(R"({"version":1,"font":"serif","extra":true})"),
              StoredNoteFont::make(NoteFont::serif));
    EXPECT_EQ(decoded<StoredNoteFont>(R"({"version":1,"font":"Comic"})"), std::nullopt);
    EXPECT_EQ(decoded<StoredNoteStart>(R"({"version":1,"start":"text"})"), StoredNoteStart::make(NoteStart::text));
    // A null is not a text, so it is refused and does not count as the default.
    EXPECT_EQ(decoded<StoredNoteStart>(R"({"version":1,"start":null})"), std::nullopt);

    const StoredDailyFolder folder{1, {"Journal", "Daily"}};
    EXPECT_EQ(StoredDailyFolder::fromJson(folder.toJson()).value(), folder);
    // Uses none because its stored number is 0, which must come back as a value and not as a
    // missing field.
    EXPECT_EQ(StoredExcerptLines::fromJson(StoredExcerptLines::make(ExcerptLines::none).toJson()).value(),
              StoredExcerptLines::make(ExcerptLines::none));
    // Compares with written-out JSON, since a round trip would also pass if both directions used
    // the same wrong field name.
    EXPECT_EQ(StoredNoteStart::make(NoteStart::text).toJson(), object(R"({"version":1,"start":"text"})"));
}
