/*
 * Moves or renames items in a real folder, undoes that and compares the files byte for byte with
 * what the test first wrote. Each test writes its files before opening the project, runs one write
 * through the organizer and takes it back through the window's undo. A note edited in between
 * cannot get its old bytes back without losing the edit, so its links are rewritten once more
 * instead.
 */
#include "app/models/organizer/tests/OrganizerOnDisk.h"
#include "platform/app-log/RecordingSink.h"

#include <algorithm>

namespace undoLinksTest {

using namespace pennwick;
using namespace pennwick::testing;
using testpaths::folder;
using testpaths::note;

// Undoing a move or a rename gives the notes whose links it rewrote their bytes back,
// rather than rewriting the links again for the way back: that keeps where each link
// leads but not how the user wrote it.
class UndoLinks : public OrganizerOnDisk {
protected:
    // An undo with nothing to take back does nothing, so canUndo is asserted first; otherwise a
    // step that was never registered would show only as wrong file contents.
    void undoAndSettle()
    {
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        settleWrites();
        EXPECT_FALSE(writes.failure().has_value());
    }
};

TEST_F(UndoLinks, UndoingAFolderRenameGivesEveryRewrittenNoteItsBytesBack)
{
    // The mixed line ends would show a change that the text alone might hide. Both folders hold a
    // Pic.png with different bytes, so a mix-up of the two would show as well.
    const QByteArray a = "Mine: ![[Pic.png]]\r\nand [b](../B/NoteB.md)\n";
    const QByteArray b = "Theirs: ![[Pic.png]]\n";
    write(QStringLiteral("A/NoteA.md"), a);
    write(QStringLiteral("B/NoteB.md"), b);
    write(QStringLiteral("A/Attachments/Pic.png"), "png a");
    write(QStringLiteral("B/Attachments/Pic.png"), "png b");
    openDisk();

    runWrite(organizer.rename(ProjectItem::folder(folder("A")), QStringLiteral("Z")));
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("Z/NoteA.md"))));
    ASSERT_NE(contents(QStringLiteral("Z/NoteA.md")), a) << "the rename rewrote nothing to give back";

    undoAndSettle();
    EXPECT_EQ(contents(QStringLiteral("A/NoteA.md")), a);
    EXPECT_EQ(contents(QStringLiteral("B/NoteB.md")), b);
    EXPECT_EQ(contents(QStringLiteral("A/Attachments/Pic.png")), "png a");
    EXPECT_EQ(contents(QStringLiteral("B/Attachments/Pic.png")), "png b");
}

TEST_F(UndoLinks, UndoingAMoveGivesTheLinksBackAsTheyWereWritten)
{
    // Written in forms a rewrite would not choose: a "./" before the path, angle brackets.
    const QByteArray inbox = "See [trip](./A/Trip.md) and [plan](<A/Trip.md#plan>).\n";
    const QByteArray trip = "Back to [inbox](./../Inbox.md).\n";
    write(QStringLiteral("Inbox.md"), inbox);
    write(QStringLiteral("A/Trip.md"), trip);
    // B holds no file, so the folder is made by hand, before the project is opened and the library
    // reads it.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();

    runWrite(organizer.moveNotes({note("A/Trip.md")}, folder("B")));
    // The rewrite keeps the angle brackets but drops the "./". Rewriting back would therefore give
    // A/Trip.md, not the ./A/Trip.md that the user wrote.
    ASSERT_EQ(contents(QStringLiteral("Inbox.md")), "See [trip](B/Trip.md) and [plan](<B/Trip.md#plan>).\n");

    undoAndSettle();
    EXPECT_EQ(contents(QStringLiteral("A/Trip.md")), trip);
    EXPECT_EQ(contents(QStringLiteral("Inbox.md")), inbox);
}

TEST_F(UndoLinks, ANoteEditedAfterTheMoveKeepsTheEditAndHasItsLinksRewrittenAfresh)
{
    const QByteArray inbox = "See [trip](./A/Trip.md).\n";
    const QByteArray other = "Also [trip](./A/Trip.md).\n";
    write(QStringLiteral("Inbox.md"), inbox);
    write(QStringLiteral("Other.md"), other);
    write(QStringLiteral("A/Trip.md"), "trip");
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();

    runWrite(organizer.moveNotes({note("A/Trip.md")}, folder("B")));
    ASSERT_EQ(contents(QStringLiteral("Inbox.md")), "See [trip](B/Trip.md).\n");
    // Written straight to the file, so the bytes are no longer those that the move left there.
    write(QStringLiteral("Inbox.md"), "See [trip](B/Trip.md).\nAn edit.\n");

    // Has to exist before the undo to record the line it logs.
    const AppLog::RecordingSink log;
    undoAndSettle();
    // The edit stays and the link leads to A again, but without its "./", the mark of a fresh
    // rewrite. Other.md was not edited and gets its exact bytes back.
    EXPECT_EQ(contents(QStringLiteral("Inbox.md")), "See [trip](A/Trip.md).\nAn edit.\n");
    EXPECT_EQ(contents(QStringLiteral("Other.md")), other);
    const auto lines = log.messages(AppLog::Category::app);
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("links undone: 2 notes as they were, 1 rewritten afresh")),
              lines.end());
}

}  // namespace undoLinksTest
