/*
 * Follows notes and folders into the Trash, back out of it and out of the project for good. A
 * request to the organizer either puts a question, starts a write, waits behind a running one or
 * is dropped; the tests then settle the writes and look at the library, the undo list and the last
 * failure. A question changes nothing until the test answers it with trashNow or confirm. Trashed
 * notes keep their path below .trash, so A/One.md turns into .trash/A/One.md.
 */
#include "app/models/organizer/tests/OrganizerHarness.h"

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace trashTest {

class Trash : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        openProject({sample("", "Inbox"), sample("A", "One"), sample("B", "Two"), sample("B/C", "Three"),
                     sample("D", "Lonely")});
    }
    // When the organizer puts a question instead, no write starts and this returns with the items
    // still in place, so a caller who passes folders must look at the question.
    void trashAndSettle(const std::vector<ProjectItem>& items)
    {
        organizer.trash(items);
        settleWrites();
    }
};

TEST_F(Trash, AsksOnlyWhenAFolderWithNotesIsAmongTheItems)
{
    organizer.trash({folderItem("B")});
    ASSERT_TRUE(organizer.question());
    // Two notes, B/Two.md and B/C/Three.md: those in subfolders count as well.
    EXPECT_EQ(*organizer.question(), OrganizeQuestion::trash({folderItem("B")}, TrashQuestion::folder("B", 2)));

    // Removes the old question, so the next check cannot pass on what an earlier request left
    // behind.
    organizer.setQuestion(std::nullopt);
    organizer.trash({folderItem("A"), noteItem("Inbox.md")});
    EXPECT_EQ(*organizer.question(),
              OrganizeQuestion::trash({folderItem("A"), noteItem("Inbox.md")}, TrashQuestion::items(2)));
    // Neither question has started a write.
    EXPECT_FALSE(writes.current());

    organizer.setQuestion(std::nullopt);
    // Notes alone are trashed without a question.
    trashAndSettle({noteItem("Inbox.md"), noteItem("A/One.md")});
    EXPECT_FALSE(organizer.question());
    EXPECT_FALSE(holds(note("Inbox.md")));
    EXPECT_EQ(undo.undoName(), "Move to Trash");
}

TEST_F(Trash, TheTrashAndWhatLiesInItAreNeverTrashed)
{
    trashAndSettle({noteItem("Inbox.md")});
    ASSERT_FALSE(library.trash().notes.empty());
    // Forgets the trashing above, so that canUndo speaks of the three requests below alone. The
    // empty path in the last of them is the project folder itself.
    undo.clear();
    trashAndSettle({folderItem(".trash")});
    trashAndSettle({noteItem(".trash/Inbox.md")});
    trashAndSettle({folderItem("")});
    EXPECT_FALSE(organizer.question());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(writes.failure());
}

TEST_F(Trash, UndoPutsBackExactlyWhatWasTrashed)
{
    trashAndSettle({noteItem("Inbox.md"), folderItem("D")});
    ASSERT_TRUE(organizer.question());  // D holds a note
    ASSERT_TRUE(organizer.trashNow(organizer.question()->items()));
    // Cleared only after trashNow, whose items are read out of the question.
    organizer.setQuestion(std::nullopt);
    settleWrites();
    EXPECT_FALSE(holds(note("Inbox.md")));
    EXPECT_FALSE(holds(folder("D")));
    // Something else in the Trash stays there.
    trashAndSettle({noteItem("A/One.md")});
    ASSERT_EQ(undo.undoName(), "Move to Trash");
    // One trashing is one undo step and the newest goes first, so this brings back A/One.md while
    // Inbox.md, trashed earlier, stays in the Trash.
    undo.undo();  // puts back A/One.md
    settleWrites();
    EXPECT_TRUE(holds(note("A/One.md")));
    EXPECT_FALSE(holds(note("Inbox.md")));
    undo.undo();
    settleWrites();
    EXPECT_TRUE(holds(note("Inbox.md")));
    EXPECT_TRUE(holds(note("D/Lonely.md")));
    EXPECT_TRUE(library.trash().notes.empty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Trash, TrashingTheOpenNotesFolderClosesTheNoteFirst)
{
    show(note("B/C/Three.md"));
    // The item is the folder and not the open note, so whether to close the note depends on what
    // lies inside the folder.
    organizer.trash({folderItem("B/C")});
    ASSERT_TRUE(organizer.question());
    organizer.trashNow(organizer.question()->items());
    settleWrites();
    EXPECT_EQ(openNote.state().kind(), OpenNote::State::Kind::none);
    EXPECT_FALSE(holds(note("B/C/Three.md")));
}

TEST_F(Trash, AFailedTrashShowsTheSelectedNoteAgainAndRegistersNoUndo)
{
    // The note is selected as well as shown, since after a failure it is the selected note that is
    // opened again.
    library.select(Selection(FolderSelection::folder(folder("A")), {note("A/One.md")}));
    show(note("A/One.md"));
    port->failTrash = WriteFailure::failed;
    trashAndSettle({noteItem("A/One.md")});
    EXPECT_EQ(*writes.failure(), (FailedWrite{WriteAction::trash, WriteFailure::failed}));
    EXPECT_TRUE(openNote.state().isOpen(note("A/One.md")));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(Trash, TheDeleteCommandTrashesOrAsksToDeleteForGood)
{
    organizer.deleteNotes({note("A/One.md"), note("Inbox.md")});
    settleWrites();
    EXPECT_FALSE(holds(note("A/One.md")));
    EXPECT_FALSE(holds(note("Inbox.md")));

    // With the Trash selected and notes that lie in it, the same command no longer trashes but
    // asks before deleting.
    library.select(Selection(FolderSelection::trash()));
    organizer.deleteNotes({note(".trash/A/One.md"), note(".trash/Inbox.md")});
    ASSERT_TRUE(organizer.question());
    EXPECT_EQ(*organizer.question(),
              OrganizeQuestion::deleteNow({noteItem(".trash/A/One.md"), noteItem(".trash/Inbox.md")},
                                          DeletionQuestion::notes(2)));
    // Answers the question: it is gone at once, while the deletion itself still has to be waited
    // for.
    organizer.confirm();
    EXPECT_FALSE(organizer.question());
    settleWrites();
    EXPECT_TRUE(library.trash().notes.empty());
    EXPECT_FALSE(writes.failure());
}

TEST_F(Trash, DeletionQuestionsAreAskedOnlyAboutTrashedNotes)
{
    // The note is not in the Trash and the Trash is still empty, so neither request has anything
    // to ask about.
    organizer.askDeleteNow({note("Inbox.md")});
    EXPECT_FALSE(organizer.question());
    organizer.askEmptyTrash();
    EXPECT_FALSE(organizer.question());

    trashAndSettle({noteItem("Inbox.md")});
    organizer.askDeleteNow({note(".trash/Inbox.md"), note("A/One.md")});
    // A/One.md is left out because it is not trashed. That leaves one note, so the question names
    // it by its title instead of giving a count.
    EXPECT_EQ(*organizer.question(),
              OrganizeQuestion::deleteNow({noteItem(".trash/Inbox.md")}, DeletionQuestion::note("Inbox")));
    organizer.askEmptyTrash();
    // The new question takes the place of the unanswered one; its count of 1 is Inbox.md.
    EXPECT_EQ(*organizer.question(), OrganizeQuestion::emptyTrash(DeletionQuestion::emptyTrash(1)));
    organizer.confirm();
    settleWrites();
    EXPECT_TRUE(library.trash().notes.empty());
}

TEST_F(Trash, DeletingANoteWhileAMoveRunsTrashesItOnceTheMoveHasEnded)
{
    port->hold();  // a long move
    ASSERT_TRUE(organizer.moveNotes({note("B/Two.md"), note("B/C/Three.md")}, folder("D")));
    // Waits behind the held move: no question is put, and the note stays in the library until the
    // port is released.
    organizer.deleteNotes({note("Inbox.md")});
    EXPECT_FALSE(organizer.question());
    EXPECT_TRUE(holds(note("Inbox.md")));
    port->release();
    settleWrites();
    EXPECT_TRUE(holds(note("D/Two.md")) && holds(note("D/Three.md")));
    EXPECT_FALSE(holds(note("Inbox.md")));
    EXPECT_FALSE(writes.failure());
    // In their order: undo takes back the trashing first.
    EXPECT_EQ(undo.undoName(), "Move to Trash");
}

TEST_F(Trash, ANoteTheRunningWriteTookAwayIsNotTrashedAndTheUserIsTold)
{
    port->hold();
    ASSERT_TRUE(organizer.moveNotes({note("A/One.md")}, folder("D")));
    // The note is still at A/One.md when this is asked. By the time its turn comes the move has
    // taken it to D, so the trashing reports it as missing and leaves D/One.md alone.
    organizer.trash({noteItem("A/One.md")});
    port->release();
    settleWrites();
    EXPECT_TRUE(holds(note("D/One.md")));
    EXPECT_EQ(writes.failure(), (FailedWrite{WriteAction::trash, WriteFailure::missing}));
}

TEST_F(Trash, ColoursAndShowingInTheFileManager)
{
    organizer.setColor(NoteColor::green, {note("Inbox.md"), note("A/One.md")});
    settleWrites();
    EXPECT_EQ(library.entry(note("A/One.md"))->color, NoteColor::green);

    // Showing is no write: it works while one runs and in a read-only project.
    port->hold();
    // Held at the gate, so a write is running while the note is revealed.
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readOnly));
    organizer.reveal({noteItem("Inbox.md")});
    EXPECT_EQ(port->fixture().revealedItems(), (std::vector<ProjectItem>{noteItem("Inbox.md")}));
    port->release();
}

}  // namespace trashTest
