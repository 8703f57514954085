/*
 * Checks the rules that keep a selection, made of a folder row, a set of notes and sometimes a
 * pinned note, consistent with what the library holds. Building a selection fits the row to the
 * notes, and normalizing drops what is no longer there. Reconciling also takes a write whose
 * result has not arrived yet, and returns both the adjusted selection and what is still awaited.
 * The tables feed it library snapshots from before, during and after a write, since old and new
 * places can appear and vanish in either order.
 */
#include "core/project-model/Selection.h"
#include "core/project-model/tests/BrowsingFixtures.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The constants below build on one another. Within one source file they are initialized in the
// order written, so root, A and B have to come before the rows and notes that use them.
const FolderPath root = FolderPath::root();
const FolderPath A({u"A"_qs});
const FolderPath B({u"B"_qs});
const FolderSelection rootRow = FolderSelection::folder(root);
const NotePath inRoot(root, u"r.md"_qs);
const NotePath inA(A, u"a.md"_qs);
const NotePath inA2(A, u"a2.md"_qs);
const NotePath inB(B, u"b.md"_qs);
// Lies in the trash's folder, so it belongs to the trash row and not to the row for all notes.
const NotePath trashed(FolderPath({u".trash"_qs}), u"t.md"_qs);

using fixtures::libraryOf;
using fixtures::notePath;
using fixtures::row;

FolderPath folder(const char16_t* path) { return fixtures::folder(QString::fromUtf16(path)); }

}  // namespace

// The row asked for is kept when it covers the notes. Otherwise the notes decide: a folder they
// share becomes the row, and notes of different folders lead to the row for all notes.
TEST(Selection, MakeFitsTheFolderRowToTheNotes)
{
    struct Case {
        const char* why;
        FolderSelection folder;
        std::unordered_set<NotePath> notes;
        // A pin lets a note from another folder be selected under the root. It survives only there
        // and only if the note is selected: with the root row, inA and inRoot it stays, but
        // without inA among the notes it is dropped.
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
    // toggling and choosing return just the new set of notes and leave the selection as it is, so
    // the same s serves several checks.
    const Selection s(FolderSelection::folder(A), {inA});
    EXPECT_EQ(s.toggling(inA), std::unordered_set<NotePath>{});
    EXPECT_EQ(s.toggling(inA2), (std::unordered_set<NotePath>{inA, inA2}));
    EXPECT_EQ(s.choosing(inA2), std::unordered_set<NotePath>{inA2});
    // Choosing a note that is already selected keeps the whole set, while choosing one outside it
    // replaces the set, as the line before shows.
    EXPECT_EQ(Selection(FolderSelection::folder(A), {inA, inA2}).choosing(inA), (std::unordered_set<NotePath>{inA, inA2}));

    // A new pin takes effect under the root row. Under folder A the old pin, inB, stays in place.
    EXPECT_EQ(Selection(rootRow, {}, inB).pinning(inA).pinned, inA);
    EXPECT_EQ(Selection(FolderSelection::folder(A), {}, inB).pinning(inA).pinned, inB);
    EXPECT_EQ(Selection::withNote(rootRow, inRoot), Selection(rootRow, {inRoot}));
    EXPECT_EQ(Selection::withNote(rootRow, std::nullopt), Selection(rootRow));
    EXPECT_EQ(Selection(rootRow, {inRoot}).singleNote(), inRoot);
    // With two notes selected there is no single note to speak of, so the result is empty rather
    // than one of them.
    EXPECT_EQ(Selection(rootRow, {inRoot, inA}).singleNote(), std::nullopt);
}

// followingMoves is called on the newly recorded write and given the one awaited so far. A focus
// still awaited is kept if the new write moves other notes, and in the remaining rows the new
// write takes over.
TEST(AwaitedWrite, FocusSurvivesMovesOfOtherNotes)
{
    const AwaitedWrite focusing = AwaitedWrite::focusing(inA, NoteStart::title);
    const AwaitedWrite moveOther = AwaitedWrite::moved(Relocation::notes({{inB, NotePath(A, u"b.md"_qs)}}));
    const AwaitedWrite moveFocused = AwaitedWrite::moved(Relocation::notes({{inA, NotePath(B, u"a.md"_qs)}}));
    // Here the focused note's path is the destination, not the source. That touches it as well, so
    // the focus is not kept.
    const AwaitedWrite moveOntoFocused = AwaitedWrite::moved(Relocation::notes({{inB, inA}}));
    // A folder move replaces the focus even though inA does not lie in B.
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

    // Awaiting a new note and focusing it are different stages, and where the cursor starts is
    // part of the value, so neither pair may compare equal.
    EXPECT_NE(AwaitedWrite::created(inA, NoteStart::title), AwaitedWrite::focusing(inA, NoteStart::title));
    EXPECT_NE(AwaitedWrite::created(inA, NoteStart::title), AwaitedWrite::created(inA, NoteStart::text));
}

TEST(Selection, NormalizedAgainstLibraryAndTrash)
{
    // Sub lies inside A, which lets the table tell notes directly in a folder from those further
    // down.
    const LibraryState library = libraryOf({u"r.md", u"A/a.md", u"A/a2.md", u"A/Sub/s.md", u"B/b.md"});
    const TrashNotes trash{{trashed, fixtures::note(u".trash/t.md"_qs)}};
    const NotePath inSub = notePath(u"A/Sub/s.md"_qs);
    // The row is settled first, then the notes are measured against it. For A/Gone/Deeper neither
    // Deeper nor Gone exists, so the row becomes A and inA, which lies there, stays selected.
    // Under the root a pin outlives its note: the missing note leaves the selected set, but its
    // path remains pinned.
    struct Case {
        const char* why;
        Selection requested;
        Selection expected;
    } cases[] = {
        {"a vanished folder gives way to its nearest ancestor", Selection(row(u"A/Gone/Deeper"), {inA}),
         Selection(row(u"A"), {inA})},
        {"or to the root", Selection(row(u"X/Y"), {inRoot}), Selection(rootRow, {inRoot})},
        {"a subfolder's note does not lie in the folder", Selection(row(u"A"), {inA, inSub}), Selection(row(u"A"), {inA})},
        {"all notes leave out the trash", Selection(FolderSelection::allNotes(), {trashed, inB}),
         Selection(FolderSelection::allNotes(), {inB})},
        {"the trash keeps what the trash holds", Selection(FolderSelection::trash(), {trashed, inB}),
         Selection(FolderSelection::trash(), {trashed})},
        {"unknown notes go", Selection(row(u"A"), {inA, NotePath(A, u"gone.md"_qs)}), Selection(row(u"A"), {inA})},
        {"a pinned note stays selected under the root", Selection(rootRow, {inA, inRoot}, inA),
         Selection(rootRow, {inA, inRoot}, inA)},
        {"a pin that is gone keeps nothing selected", Selection(rootRow, {NotePath(A, u"gone.md"_qs)}, NotePath(A, u"gone.md"_qs)),
         Selection(rootRow, {}, NotePath(A, u"gone.md"_qs))},
        {"the pin goes under any other row", Selection(row(u"A"), {inA}, inA), Selection(row(u"A"), {inA})},
        {"the pin goes when its folder row falls back", Selection(row(u"Gone"), {inRoot}, inA), Selection(rootRow, {inRoot}, inA)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.requested.normalized(library, trash), c.expected) << c.why;
}

// A created note passes through two stages. It is awaited until the library holds it, then it is
// selected and awaited as a focus, and that ends once the note is gone or is no longer the sole
// selection. A created folder has one stage: when it appears it becomes the row, with no notes
// selected and nothing left to await.
TEST(Selection, ReconciledCompletesCreations)
{
    const NotePath created(A, u"new.md"_qs);
    const NotePath todays(FolderPath({u"Journal"_qs}), u"2024-03-05.md"_qs);
    const LibraryState before = libraryOf({u"r.md", u"A/a.md", u"A/a2.md", u"B/b.md", u"Journal/old.md"});
    // The second list names a folder that has no notes, which the paths of the notes alone would
    // not bring in.
    const LibraryState after =
        libraryOf({u"r.md", u"A/a.md", u"A/a2.md", u"B/b.md", u"A/new.md", u"Journal/2024-03-05.md"}, {u"A/Folder"});
    const AwaitedWrite awaitNote = AwaitedWrite::created(created, NoteStart::title);
    const AwaitedWrite focusNote = AwaitedWrite::focusing(created, NoteStart::title);
    // When the note arrives, the row changes only if it would not show the note. All notes stays,
    // the trash and folder B give way to A, and the root stays for today's note because that note
    // is pinned there, although it lies in Journal.
    struct Case {
        const char* why;
        Selection requested;
        // Held by reference, so the snapshots above must outlive the table.
        const LibraryState& library;
        AwaitedWrite awaited;
        Reconciliation expected;
    } cases[] = {
        {"the note has not arrived", Selection(row(u"A"), {inA}), before, awaitNote, {Selection(row(u"A"), {inA}), awaitNote}},
        {"the note arrives", Selection(row(u"A"), {inA}), after, awaitNote, {Selection(row(u"A"), {created}), focusNote}},
        {"all notes stay", Selection(FolderSelection::allNotes(), {inB}), after, awaitNote,
         {Selection(FolderSelection::allNotes(), {created}), focusNote}},
        {"from the trash to the note's folder", Selection(FolderSelection::trash()), after, awaitNote,
         {Selection(row(u"A"), {created}), focusNote}},
        {"from another folder to the note's folder", Selection(row(u"B"), {inB}), after, awaitNote,
         {Selection(row(u"A"), {created}), focusNote}},
        {"today's note pinned under the root", Selection(rootRow, {}, todays), after,
         AwaitedWrite::created(todays, NoteStart::text),
         {Selection(rootRow, {todays}, todays), AwaitedWrite::focusing(todays, NoteStart::text)}},
        {"focus stays while the note alone is selected", Selection(row(u"A"), {created}), after, focusNote,
         {Selection(row(u"A"), {created}), focusNote}},
        {"focus ends with another selection", Selection(row(u"A"), {created, inA}), after, focusNote,
         {Selection(row(u"A"), {created, inA}), std::nullopt}},
        {"focus ends when the note is gone", Selection(row(u"A"), {created}), before, focusNote,
         {Selection(row(u"A")), std::nullopt}},
        {"a folder not yet there", Selection(row(u"A"), {inA}), before, AwaitedWrite::createdFolder(folder(u"A/Folder")),
         {Selection(row(u"A"), {inA}), AwaitedWrite::createdFolder(folder(u"A/Folder"))}},
        {"a new folder gets selected", Selection(row(u"A"), {inA}), after, AwaitedWrite::createdFolder(folder(u"A/Folder")),
         {Selection(row(u"A/Folder")), std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.requested.reconciled(c.library, {}, c.awaited), c.expected) << c.why;

    // With nothing awaited, a selection that fits the library comes back unchanged.
    EXPECT_EQ(Selection(row(u"A"), {inA}).reconciled(before, {}, std::nullopt),
              (Reconciliation{Selection(row(u"A"), {inA}), std::nullopt}));
}

// A folder move counts as arrived when the new place is known and the old one is gone. Until both
// hold, the move stays awaited and a selection inside the folder is left alone, even while the
// library knows neither place.
TEST(Selection, ReconciledFollowsAFolderMove)
{
    // A is renamed A2 while its subfolder Sub is selected.
    const AwaitedWrite rename = AwaitedWrite::moved(Relocation::folder(folder(u"A"), folder(u"A2")));
    const NotePath inSub = notePath(u"A/Sub/s.md"_qs);
    const NotePath movedSub = notePath(u"A2/Sub/s.md"_qs);
    const NotePath movedA = notePath(u"A2/a.md"_qs);
    const LibraryState before = libraryOf({u"A/a.md", u"A/Sub/s.md", u"B/b.md"});
    const LibraryState bothThere = libraryOf({u"A/a.md", u"A/Sub/s.md", u"A2/a.md", u"A2/Sub/s.md", u"B/b.md"});
    // Neither A nor A2 is known here. Without the awaited move, the row A/Sub would fall back to
    // the root and its notes would be lost from the selection.
    const LibraryState oldGone = libraryOf({u"B/b.md"});
    const LibraryState after = libraryOf({u"A2/a.md", u"A2/Sub/s.md", u"B/b.md"});
    struct Case {
        const char* why;
        Selection requested;
        const LibraryState& library;
        Reconciliation expected;
    } cases[] = {
        {"not begun", Selection(row(u"A/Sub"), {inSub}), before, {Selection(row(u"A/Sub"), {inSub}), rename}},
        {"both places known", Selection(row(u"A/Sub"), {inSub}), bothThere, {Selection(row(u"A/Sub"), {inSub}), rename}},
        {"the old place gone first: stay inside", Selection(row(u"A/Sub"), {inSub}), oldGone,
         {Selection(row(u"A/Sub"), {inSub}), rename}},
        {"arrived: the row and its notes follow", Selection(row(u"A/Sub"), {inSub}), after,
         {Selection(row(u"A2/Sub"), {movedSub}), std::nullopt}},
        {"arrived under all notes", Selection(FolderSelection::allNotes(), {inA, inB}), after,
         {Selection(FolderSelection::allNotes(), {movedA, inB}), std::nullopt}},
        {"another folder is left alone", Selection(row(u"B"), {inB}), oldGone, {Selection(row(u"B"), {inB}), rename}},
        {"a row outside the move falls back while waiting", Selection(rootRow, {inA}), oldGone,
         {Selection(rootRow), rename}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.requested.reconciled(c.library, {}, rename), c.expected) << c.why;
}

// Notes of one move can arrive one at a time. Each that has arrived is exchanged for its new path
// in the selection and taken out of the awaited move, which ends when none is left.
TEST(Selection, ReconciledFollowsNoteMovesAsTheyArrive)
{
    const NotePath bA = notePath(u"B/a.md"_qs);
    const NotePath bA2 = notePath(u"B/a2.md"_qs);
    const AwaitedWrite both = AwaitedWrite::moved(Relocation::notes({{inA, bA}, {inA2, bA2}}));
    // What remains of the move above once a.md has arrived: just the pair for a2.md.
    const AwaitedWrite secondPending = AwaitedWrite::moved(Relocation::notes({{inA2, bA2}}));
    const LibraryState firstArrived = libraryOf({u"B/a.md", u"A/a2.md", u"B/b.md"});
    // a.md is at neither place in this snapshot, so it counts as still on its way and keeps its
    // old path in the selection.
    const LibraryState firstGoneOnly = libraryOf({u"A/a2.md", u"B/b.md"});
    // A is listed as a folder because it holds no notes any more but still exists. The row
    // therefore changes to B because the selected notes went there, not because A vanished.
    const LibraryState allArrived = libraryOf({u"B/a.md", u"B/a2.md", u"B/b.md"}, {u"A"});
    const LibraryState allArrivedBesideC = libraryOf({u"B/a.md", u"B/a2.md", u"B/b.md", u"A/c.md"});
    const Selection selected(FolderSelection::allNotes(), {inA, inA2});
    // With row A, a note that has arrived in B leaves the selection as long as another selected
    // note is still in A: first a2.md, which is on its way, later c.md, which does not move at
    // all. Only when the whole selection has gone to B does the row follow, with both notes
    // selected there.
    struct Case {
        const char* why;
        Selection requested;
        const LibraryState& library;
        Reconciliation expected;
    } cases[] = {
        {"one arrived, one on its way", selected, firstArrived,
         {Selection(FolderSelection::allNotes(), {bA, inA2}), secondPending}},
        {"all arrived", selected, allArrived, {Selection(FolderSelection::allNotes(), {bA, bA2}), std::nullopt}},
        {"gone from the old place, not yet at the new: still selected", selected, firstGoneOnly,
         {Selection(FolderSelection::allNotes(), {inA, inA2}), both}},
        {"arrived outside the selected folder", Selection(row(u"A"), {inA, inA2}), firstArrived,
         {Selection(row(u"A"), {inA2}), secondPending}},
        {"unselected notes move without the selection", Selection(row(u"B"), {inB}), allArrived,
         {Selection(row(u"B"), {inB}), std::nullopt}},
        {"all arrived outside the selected folder: its destination is selected", Selection(row(u"A"), {inA, inA2}),
         allArrived, {Selection(row(u"B"), {bA, bA2}), std::nullopt}},
        {"a selected note left behind keeps the folder", Selection(row(u"A"), {inA, inA2, notePath(u"A/c.md"_qs)}),
         allArrivedBesideC, {Selection(row(u"A"), {notePath(u"A/c.md"_qs)}), std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.requested.reconciled(c.library, {}, both), c.expected) << c.why;
}
