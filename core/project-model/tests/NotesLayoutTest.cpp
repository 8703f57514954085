/*
 * Checks how the choice between the list and board layouts is stored as JSON, read back and
 * applied to what is shown. A stored record passes two gates: decoding refuses records of the
 * wrong shape, and turning a decoded record into a layout falls back to the list for values it
 * does not know. The last test joins the layout to the selection and to a write still being
 * awaited, either of which can decide what is shown.
 */
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Selection.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {
// Text that does not parse becomes an empty object, so a mistyped literal would look like a record
// with its keys missing.
QJsonValue parseLayout(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

TEST(NotesLayout, RawTexts)
{
    EXPECT_EQ(NotesLayouts::fromRaw(u"list"), NotesLayout::list);
    EXPECT_EQ(NotesLayouts::fromRaw(u"board"), NotesLayout::board);
    // Raw texts match by exact case, and an unknown or empty text gives no layout instead of a
    // default.
    EXPECT_EQ(NotesLayouts::fromRaw(u"Board"), std::nullopt);
    EXPECT_EQ(NotesLayouts::fromRaw(u""), std::nullopt);
    for (NotesLayout layout : NotesLayouts::allCases)
        EXPECT_EQ(NotesLayouts::fromRaw(NotesLayouts::rawValue(layout)), layout);
}

TEST(StoredNotesLayout, ReadsTheBoardOnlyFromAVersionOneBoardRecord)
{
    // All of these decode; the fallback comes afterwards, in notesLayout(). A version of 2 or a
    // layout of "cards" reads as the list, while an extra key is ignored.
    struct Case {
        const char* json;
        NotesLayout expected;
    } cases[] = {
        {R"({"version": 1, "layout": "board"})", NotesLayout::board},
        {R"({"version": 1, "layout": "list"})", NotesLayout::list},
        {R"({"version": 2, "layout": "board"})", NotesLayout::list},
        {R"({"version": 1, "layout": "Board"})", NotesLayout::list},
        {R"({"version": 1, "layout": "cards"})", NotesLayout::list},
        {R"({"version": 1, "layout": "board", "other": true})", NotesLayout::board},
    };
    for (const Case& c : cases) {
        const auto record = StoredNotesLayout::fromJson(parseLayout(c.json));
        ASSERT_TRUE(record) << c.json;
        EXPECT_EQ(record->notesLayout(), c.expected) << c.json;
    }
}

TEST(StoredNotesLayout, RefusesMissingKeysAndOtherTypes)
{
    // Here decoding itself fails. Types are not converted: the string "1" is no version, 1.5 is no
    // whole number, and null counts as a wrong value for the layout.
    const char* refused[] = {
        R"({"version": 1})",
        R"({"layout": "board"})",
        R"({"version": "1", "layout": "board"})",
        R"({"version": 1.5, "layout": "board"})",
        R"({"version": 1, "layout": 2})",
        R"({"version": 1, "layout": null})",
    };
    for (const char* json : refused)
        EXPECT_FALSE(StoredNotesLayout::fromJson(parseLayout(json))) << json;
    EXPECT_FALSE(StoredNotesLayout::fromJson(QJsonValue(u"board"_qs)));
}

TEST(StoredNotesLayout, WritesVersionThenLayout)
{
    const StoredNotesLayout board = StoredNotesLayout::make(NotesLayout::board);
    EXPECT_EQ(board, (StoredNotesLayout{1, u"board"_qs}));
    // QJsonObject keeps its keys sorted, which would put layout before version, so these exact
    // bytes pin down an order that encoded() has to produce by itself.
    EXPECT_EQ(board.encoded(), R"({"version":1,"layout":"board"})");
    EXPECT_EQ(*StoredNotesLayout::fromJson(QJsonDocument::fromJson(board.encoded()).object()), board);
    EXPECT_EQ(*StoredNotesLayout::fromJson(board.toJson()), board);
    // A text from elsewhere is escaped, not spliced in.
    EXPECT_EQ((StoredNotesLayout{1, u"a\"b"_qs}.encoded()), R"({"version":1,"layout":"a\"b"})");
}

TEST(NotesLayout, ShownNoteAndLayoutWhileAWriteIsAwaited)
{
    const NotePath a(FolderPath::root(), u"a.md"_qs);
    const NotePath b(FolderPath::root(), u"b.md"_qs);
    const FolderSelection root = FolderSelection::folder(FolderPath::root());

    // A note is shown when exactly one is selected and the layout is the list. The board shows
    // none, and neither do two selected notes or an empty selection.
    EXPECT_EQ(Selection(root, {a}).shownNote(NotesLayout::list), a);
    EXPECT_EQ(Selection(root, {a}).shownNote(NotesLayout::board), std::nullopt);
    EXPECT_EQ(Selection(root, {a, b}).shownNote(NotesLayout::list), std::nullopt);
    EXPECT_EQ(Selection(root).shownNote(NotesLayout::list), std::nullopt);

    // A write that leads to one note, created or focusing, turns the board into the list so that
    // the note can be shown. A new folder or a move leaves the board as it is, and the list stays
    // the list in all four cases.
    struct Case {
        AwaitedWrite write;
        NotesLayout expected;
    } cases[] = {
        {AwaitedWrite::created(a, NoteStart::title), NotesLayout::list},
        {AwaitedWrite::focusing(a, NoteStart::text), NotesLayout::list},
        {AwaitedWrite::createdFolder(FolderPath({u"x"_qs})), NotesLayout::board},
        {AwaitedWrite::moved(Relocation::notes({{a, b}})), NotesLayout::board},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write.layout(NotesLayout::board), c.expected);
        EXPECT_EQ(c.write.layout(NotesLayout::list), NotesLayout::list);
    }
}
