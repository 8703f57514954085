/*
 * Tests renaming and moving notes and folders through the organizer, including queued requests,
 * undo and the open note. The usual path is to call the organizer, let the writes settle, and
 * compare the library with the paths expected. The port stands at the far end: it can be held to
 * queue requests, be told to fail, and records its steps for checks on grouping and order.
 */
#include "app/models/organizer/tests/OrganizerHarness.h"

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace movesTest {

class Moves : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        // Inbox links to Trip, the note most tests move. Folder C lies inside B with one note,
        // Deep, whose path shows where the folder went.
        openProject({sample("", "Inbox", "See [[Trip]]"), sample("A", "Trip", "Pack"), sample("A", "Plan"),
                     sample("B", "Other"), sample("B/C", "Deep")});
    }
};

TEST_F(Moves, EachOperationNamesItsWriteInTheFailure)
{
    struct Case {
        const char* what;
        // Holds the call instead of its result, so that a case runs only when the loop reaches it.
        std::function<Organizer::Task(Organizer&)> run;
        WriteAction action;
    };
    const std::vector<Case> cases = {
        {"rename a note", [](Organizer& o) { return o.rename(noteItem("A/Trip.md"), "Journey"); }, WriteAction::renameNote},
        {"move one note", [](Organizer& o) { return o.moveNotes({note("A/Trip.md")}, folder("B")); }, WriteAction::moveNote},
        {"move two notes", [](Organizer& o) { return o.moveNotes({note("A/Trip.md"), note("A/Plan.md")}, folder("B")); },
         WriteAction::moveNotes},
        {"rename a folder", [](Organizer& o) { return o.rename(folderItem("B/C"), "D"); }, WriteAction::renameFolder},
        {"move a folder", [](Organizer& o) { return o.moveFolder(folder("B/C"), folder("A")); }, WriteAction::moveFolder},
        {"drop notes", [](Organizer& o) { return o.move({noteItem("A/Trip.md")}, FolderSelection::folder(folder(""))); },
         WriteAction::moveNote},
    };
    // Every relocation in the table fails, so nothing moves and each case can start from the same
    // paths.
    port->failRelocate = WriteFailure::notPermitted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a failure left from the one before cannot satisfy the
        // checks.
        writes.setFailure(std::nullopt);
        ASSERT_TRUE(c.run(organizer));
        settleWrites();
        ASSERT_TRUE(writes.failure());
        EXPECT_EQ(writes.failure()->action, c.action);
        EXPECT_EQ(writes.failure()->reason, WriteFailure::notPermitted);
    }
    // Six failed operations leave nothing to undo.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Moves, NotesWhoseLinksStillNameTheOldPlaceAreToldAfterTheMove)
{
    port->linksLeft = {note("Inbox.md")};
    ASSERT_TRUE(organizer.rename(noteItem("A/Trip.md"), "Journey"));
    settleWrites();
    // The rename itself happened and can be undone; the alert names the note to mend.
    EXPECT_TRUE(undo.canUndo());
    ASSERT_TRUE(writes.failure());
    // The failure carries the notes concerned as its third part, here Inbox.md, which links to the
    // renamed Trip.
    EXPECT_EQ(*writes.failure(), (FailedWrite {WriteAction::renameNote, WriteFailure::linksLeft, {note("Inbox.md")}}));

    writes.setFailure(std::nullopt);
    // Renames the note back without setting linksLeft again, and this time no alert is expected.
    ASSERT_TRUE(organizer.rename(noteItem("A/Journey.md"), "Trip"));
    settleWrites();
    EXPECT_FALSE(writes.failure());
}

TEST_F(Moves, ARefusedNameIsOneFailedWriteAndWaitsLikeAnyWhileAWriteRuns)
{
    // The request is accepted although the name is bad; the refusal shows up as a failed write,
    // not in the return value.
    EXPECT_TRUE(organizer.rename(noteItem("A/Trip.md"), "a/b"));
    settleWrites();
    ASSERT_TRUE(writes.failure());
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::renameNote, WriteFailure::invalidName}));
    // The name was refused before the port was asked to move anything.
    EXPECT_TRUE(port->steps.empty());

    organizer.rename(folderItem(""), "Top");
    settleWrites();
    // “Top” would be a fine name. It is the project folder itself, with the empty path, that
    // cannot be renamed, hence a different reason from the one above.
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::renameFolder, WriteFailure::notPermitted}));

    writes.setFailure(std::nullopt);
    port->hold();
    ASSERT_TRUE(organizer.setColor(NoteColor::red, {note("Inbox.md")}));
    EXPECT_TRUE(organizer.rename(noteItem("A/Trip.md"), "a/b"));
    EXPECT_TRUE(organizer.rename(noteItem("A/Trip.md"), "Fine"));
    // Nothing is reported yet: the bad name waits its turn behind the colour change.
    EXPECT_FALSE(writes.failure());
    port->release();
    settleWrites();
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::renameNote, WriteFailure::invalidName}));
    // The request queued after the refused one still runs, so one failure does not stop the queue.
    EXPECT_TRUE(holds(note("A/Fine.md")));
    EXPECT_EQ(library.entry(note("Inbox.md"))->color, NoteColor::red);
}

TEST_F(Moves, AMoveQueuedForANoteAnEarlierWriteTookAwayFailsAsMissing)
{
    port->hold();
    ASSERT_TRUE(organizer.moveNotes({note("A/Trip.md")}, folder("B")));
    // Accepted because the first move has not run yet and A/Trip.md is still where the library
    // says it is.
    ASSERT_TRUE(organizer.moveNotes({note("A/Trip.md")}, FolderPath::root()));
    port->release();
    settleWrites();
    EXPECT_TRUE(holds(note("B/Trip.md")));
    EXPECT_FALSE(holds(note("Trip.md")));
    // When its turn comes, the note is already in B. The second move does not follow it there but
    // fails, and the note stays where the first one put it.
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::moveNote, WriteFailure::missing}));
}

TEST_F(Moves, TheSameNameAgainStartsNothing)
{
    // All three calls would leave the note at A/Trip.md, so none starts a task, reaches the port
    // or adds an undo.
    EXPECT_FALSE(organizer.rename(noteItem("A/Trip.md"), "Trip"));
    EXPECT_FALSE(organizer.moveNotes({note("A/Trip.md")}, folder("A")));
    EXPECT_FALSE(organizer.move({noteItem("A/Trip.md")}, FolderSelection::folder(folder("A"))));
    EXPECT_TRUE(port->steps.empty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Moves, UndoIsNamedAfterTheMoveRunsTheInverseAndCannotBeRedone)
{
    struct Case {
        const char* what;
        std::function<Organizer::Task(Organizer&)> run;
        QString undoName;
        NotePath movedNote;
        NotePath before;
    };
    const std::vector<Case> cases = {
        {"rename note", [](Organizer& o) { return o.rename(noteItem("A/Trip.md"), "Journey"); }, "Rename",
         note("A/Journey.md"), note("A/Trip.md")},
        {"move note", [](Organizer& o) { return o.moveNotes({note("A/Trip.md")}, folder("B")); }, "Move",
         note("B/Trip.md"), note("A/Trip.md")},
        {"rename folder", [](Organizer& o) { return o.rename(folderItem("B/C"), "D"); }, "Rename", note("B/D/Deep.md"),
         note("B/C/Deep.md")},
        {"move folder", [](Organizer& o) { return o.moveFolder(folder("B/C"), folder("A")); }, "Move",
         note("A/C/Deep.md"), note("B/C/Deep.md")},
    };
    // The cases share one project. Each is undone before the next starts, which is what puts the
    // notes back where the following case expects them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.run(organizer));
        settleWrites();
        EXPECT_TRUE(holds(c.movedNote));
        EXPECT_FALSE(holds(c.before));
        ASSERT_TRUE(undo.canUndo());
        EXPECT_EQ(undo.undoName(), c.undoName);
        undo.undo();
        settleWrites();
        EXPECT_TRUE(holds(c.before));
        EXPECT_FALSE(holds(c.movedNote));
        // The inverse move must not add an undo of its own, or Undo would swing between the two
        // places.
        EXPECT_FALSE(undo.canUndo());
    }
    EXPECT_FALSE(writes.failure());
}

TEST_F(Moves, ThreeDroppedNotesMoveInOneUndoableStep)
{
    // The notes come from two different folders, and none of them is open.
    ASSERT_TRUE(organizer.move({noteItem("A/Trip.md"), noteItem("A/Plan.md"), noteItem("Inbox.md")},
                               FolderSelection::folder(folder("B"))));
    settleWrites();
    EXPECT_TRUE(holds(note("B/Trip.md")) && holds(note("B/Plan.md")) && holds(note("B/Inbox.md")));
    // With no open note to move ahead of the others, all three files go in a single step.
    EXPECT_EQ(port->steps.size(), 1u);
    EXPECT_EQ(undo.undoName(), "Move");
    undo.undo();
    settleWrites();
    EXPECT_TRUE(holds(note("A/Trip.md")) && holds(note("A/Plan.md")) && holds(note("Inbox.md")));
}

TEST_F(Moves, DropsOfMixedOrTrashedItemsDoNothing)
{
    // In turn: a note with a folder, two folders, a drop on the Trash, and a note already in the
    // Trash. The calls are refused at once, without a failure to report.
    EXPECT_FALSE(organizer.move({noteItem("A/Trip.md"), folderItem("B")}, FolderSelection::folder(folder("A"))));
    EXPECT_FALSE(organizer.move({folderItem("A"), folderItem("B")}, FolderSelection::folder(folder(""))));
    EXPECT_FALSE(organizer.move({noteItem("A/Trip.md")}, FolderSelection::trash()));
    EXPECT_FALSE(organizer.move({noteItem(".trash/Old.md")}, FolderSelection::folder(folder("A"))));
    settleWrites();
    EXPECT_FALSE(writes.failure());
    EXPECT_TRUE(port->steps.empty());
}

TEST_F(Moves, TheOpenNoteFollowsItsFileAndComesBackWhenTheMoveFails)
{
    show(note("A/Trip.md"));
    ASSERT_TRUE(openNote.state().isOpen(note("A/Trip.md")));
    // Kept to check that the same document object survives both the move and the failed rename,
    // and is not loaded anew.
    NoteDocument* document = openNote.state().document();

    // Two notes, one of them open, are split into two steps; three notes without an open one took
    // a single step above.
    organizer.moveNotes({note("A/Trip.md"), note("A/Plan.md")}, folder("B"));
    settleWrites();
    ASSERT_EQ(port->steps.size(), 2u);
    // The open note moves first and alone, re-pointed before its file moves.
    EXPECT_EQ(port->steps[0].moves.size(), 1u);
    EXPECT_EQ(port->steps[0].openNoteAtCall, note("B/Trip.md"));
    // Links are rewritten once, after every file has moved.
    EXPECT_FALSE(port->steps[0].rewritesLinks);
    EXPECT_TRUE(port->steps[1].rewritesLinks);
    EXPECT_TRUE(openNote.state().isOpen(note("B/Trip.md")));
    EXPECT_EQ(openNote.state().document(), document);

    // Emptied so that the count below covers the rename alone.
    port->steps.clear();
    port->failRelocate = WriteFailure::failed;
    organizer.rename(noteItem("B/Trip.md"), "Journey");
    settleWrites();
    ASSERT_EQ(port->steps.size(), 1u);
    // The open note had already been pointed at the new path when the port was called, so the
    // failure has to point it back to B/Trip.md.
    EXPECT_EQ(port->steps[0].openNoteAtCall, note("B/Journey.md"));
    EXPECT_TRUE(openNote.state().isOpen(note("B/Trip.md")));
    EXPECT_EQ(openNote.state().document(), document);
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::renameNote, WriteFailure::failed}));
    EXPECT_FALSE(library.awaiting());
    EXPECT_EQ(undo.undoName(), "Move");  // only the move that went through
}

TEST_F(Moves, WithoutTheWindowUndoAMoveStillRuns)
{
    // The undo object still exists, but the organizer no longer knows it, so the move runs and
    // records nothing there.
    organizer.setUndo(nullptr);
    organizer.rename(noteItem("A/Trip.md"), "Journey");
    settleWrites();
    EXPECT_TRUE(holds(note("A/Journey.md")));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Moves, NothingIsOrganizedInAReadOnlyProjectOrBeforeTheLibraryIsReady)
{
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly));
    EXPECT_FALSE(organizer.rename(noteItem("A/Trip.md"), "Journey"));
    // A bad name is not even reported here. In a writable project the same call starts a task that
    // ends as a failed write.
    EXPECT_FALSE(organizer.rename(noteItem("A/Trip.md"), "a/b"));
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite));
    library.begin(port);  // reading again: loading
    // The project is writable again, so this refusal comes from the library, which is still
    // loading.
    EXPECT_FALSE(organizer.moveNotes({note("A/Trip.md")}, folder("B")));
    settleWrites();
    // Refusals of this kind are silent: the calls return nothing and no failure is set.
    EXPECT_FALSE(writes.failure());
}

}  // namespace movesTest
