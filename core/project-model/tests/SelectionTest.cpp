#include "core/project-model/Selection.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const FolderPath root = FolderPath::root();
const FolderPath A({u"A"_qs});
const FolderPath B({u"B"_qs});
const FolderSelection rootRow = FolderSelection::folder(root);
const NotePath inRoot(root, u"r.md"_qs);
const NotePath inA(A, u"a.md"_qs);
const NotePath inA2(A, u"a2.md"_qs);
const NotePath inB(B, u"b.md"_qs);
const NotePath trashed(FolderPath({u".trash"_qs}), u"t.md"_qs);

}  // namespace

TEST(Selection, MakeFitsTheFolderRowToTheNotes)
{
    struct Case {
        const char* why;
        FolderSelection folder;
        std::unordered_set<NotePath> notes;
        std::optional<NotePath> pinned;
        Selection expected;
    } cases[] = {
        {"no notes fit every row", FolderSelection::folder(B), {}, inA, Selection(FolderSelection::folder(B))},
        {"notes of the row", FolderSelection::folder(A), {inA, inA2}, std::nullopt,
         Selection(FolderSelection::folder(A), {inA, inA2})},
        {"notes of another folder", FolderSelection::folder(B), {inA, inA2}, std::nullopt,
         Selection(FolderSelection::folder(A), {inA, inA2})},
        {"notes of two folders", FolderSelection::folder(B), {inA, inB}, std::nullopt,
         Selection(FolderSelection::allNotes(), {inA, inB})},
        {"all notes cover both", FolderSelection::allNotes(), {inA, inB}, std::nullopt,
         Selection(FolderSelection::allNotes(), {inA, inB})},
        {"pinned under the root", rootRow, {inA, inRoot}, inA, Selection(rootRow, {inA, inRoot}, inA)},
        {"pinned beside a note of another folder", rootRow, {inA, inB}, inA,
         Selection(FolderSelection::allNotes(), {inA, inB})},
        {"pinned but not selected", rootRow, {inRoot}, inA, Selection(rootRow, {inRoot})},
        {"pinned under another row", FolderSelection::folder(A), {inA}, inA, Selection(FolderSelection::folder(A), {inA})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Selection::make(c.folder, c.notes, c.pinned), c.expected) << c.why;
}

TEST(Selection, ClicksAndPins)
{
    const Selection s(FolderSelection::folder(A), {inA});
    EXPECT_EQ(s.toggling(inA), std::unordered_set<NotePath>{});
    EXPECT_EQ(s.toggling(inA2), (std::unordered_set<NotePath>{inA, inA2}));
    EXPECT_EQ(s.choosing(inA2), std::unordered_set<NotePath>{inA2});
    EXPECT_EQ(Selection(FolderSelection::folder(A), {inA, inA2}).choosing(inA), (std::unordered_set<NotePath>{inA, inA2}));

    EXPECT_EQ(Selection(rootRow, {}, inB).pinning(inA).pinned, inA);
    EXPECT_EQ(Selection(FolderSelection::folder(A), {}, inB).pinning(inA).pinned, inB);
    EXPECT_EQ(Selection::withNote(rootRow, inRoot), Selection(rootRow, {inRoot}));
    EXPECT_EQ(Selection::withNote(rootRow, std::nullopt), Selection(rootRow));
    EXPECT_EQ(Selection(rootRow, {inRoot}).singleNote(), inRoot);
    EXPECT_EQ(Selection(rootRow, {inRoot, inA}).singleNote(), std::nullopt);
}

TEST(AwaitedWrite, FocusSurvivesMovesOfOtherNotes)
{
    const AwaitedWrite focusing = AwaitedWrite::focusing(inA, NoteStart::title);
    const AwaitedWrite moveOther = AwaitedWrite::moved(Relocation::notes({{inB, NotePath(A, u"b.md"_qs)}}));
    const AwaitedWrite moveFocused = AwaitedWrite::moved(Relocation::notes({{inA, NotePath(B, u"a.md"_qs)}}));
    const AwaitedWrite moveOntoFocused = AwaitedWrite::moved(Relocation::notes({{inB, inA}}));
    const AwaitedWrite moveFolder = AwaitedWrite::moved(Relocation::folder(B, FolderPath({u"C"_qs})));
    const AwaitedWrite created = AwaitedWrite::created(inB, NoteStart::text);
    struct Case {
        AwaitedWrite recorded;
        std::optional<AwaitedWrite> current;
        AwaitedWrite expected;
    } cases[] = {
        {moveOther, focusing, focusing},
        {moveFocused, focusing, moveFocused},
        {moveOntoFocused, focusing, moveOntoFocused},
        {moveFolder, focusing, moveFolder},
        {created, focusing, created},
        {moveOther, AwaitedWrite::created(inA, NoteStart::title), moveOther},
        {moveOther, std::nullopt, moveOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.recorded.followingMoves(c.current), c.expected);

    EXPECT_NE(AwaitedWrite::created(inA, NoteStart::title), AwaitedWrite::focusing(inA, NoteStart::title));
    EXPECT_NE(AwaitedWrite::created(inA, NoteStart::title), AwaitedWrite::created(inA, NoteStart::text));
}
