// Ctrl+Z after renaming a folder: the folder gets its name back and every note whose links
// the rename rewrote is again exactly as it was.
#include "app/journeys/tests/Journey.h"
#include "app/models/application/AppModel.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::journeys;

namespace undoRenameJourney {

// Goes forward and back through the same files: the rename must first be seen to have changed
// them, so that the comparison after the undo proves something.
TEST(UndoRenameJourney, CtrlZAfterAFolderRenameGivesTheNotesBackAsTheyWere)
{
    const QByteArray mine = "Mine: ![[Pic.png]]\n";
    // The second link spells out folder A in its path, so renaming A to Z leaves it pointing
    // nowhere unless this text is rewritten.
    const QByteArray theirs = "Theirs: ![[Pic.png]] and [mine](../A/NoteA.md)\n";
    Journey j({{QStringLiteral("A/NoteA.md"), mine},
               {QStringLiteral("B/NoteB.md"), theirs},
               {QStringLiteral("A/Attachments/Pic.png"), png(8, 8)}});
    auto renaming = j.model().organizer().rename(ProjectItem::folder(Journey::folder(QStringLiteral("A"))),
                                                 QStringLiteral("Z"));
    ASSERT_TRUE(renaming);
    ASSERT_TRUE(Journey::waitFor([&] { return renaming->isFinished() && j.exists(QStringLiteral("Z/NoteA.md")); }));
    // Without this check an undo that did nothing to B/NoteB.md could still pass the comparison
    // below.
    ASSERT_NE(j.read(QStringLiteral("B/NoteB.md")), theirs) << "the rename rewrote no link";
    ASSERT_TRUE(j.model().undo().canUndo());

    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("B"))));
    j.press(QKeySequence::Undo);
    EXPECT_TRUE(j.waitForFile(QStringLiteral("B/NoteB.md"), theirs));
    EXPECT_TRUE(j.waitForFile(QStringLiteral("A/NoteA.md"), mine));
    EXPECT_TRUE(j.exists(QStringLiteral("A/Attachments/Pic.png")));
    // The folder must have moved back, not been copied, so nothing may be left under the new name.
    EXPECT_FALSE(j.exists(QStringLiteral("Z")));
}

}  // namespace undoRenameJourney
