// A command given while a long write runs waits for it rather than being lost.
#include "app/journeys/tests/Journey.h"
#include "app/models/application/AppModel.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/views/browsing-views/NoteList.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::journeys;

namespace queuedWritesJourney {

TEST(QueuedWritesJourney, DeleteWhileALongMoveRunsTrashesTheNoteOnceTheMoveHasEnded)
{
    // Enough notes that their move is still running when the key arrives.
    std::vector<ProjectFile> files = {{QStringLiteral("Apples.md"), "Apples\n"},
                                      {QStringLiteral("Later/Kept.md"), "Kept\n"}};
    std::unordered_set<NotePath> moved;
    for (int index = 0; index < 800; ++index) {
        const QString file = QStringLiteral("Big/Note %1.md").arg(index);
        files.push_back({file, "Links to [[Apples]]\n"});
        moved.insert(Journey::note(file));
    }
    Journey j(files);
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Apples.md")));
    j.list().setFocus();

    // Move To, as its menu starts it, then Delete on the list's note.
    ASSERT_TRUE(j.model().organizer().moveNotes(moved, Journey::folder(QStringLiteral("Later"))));
    const auto move = j.model().writes().current();
    ASSERT_TRUE(move);
    j.press(Qt::Key_Delete);
    ASSERT_FALSE(move->isFinished()) << "the move ended before the key: make it longer";
    EXPECT_TRUE(j.exists(QStringLiteral("Apples.md")));

    // The move takes tens of seconds under the sanitizers on a busy machine.
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral(".trash/Apples.md")); }, 240'000));
    const auto& writes = j.model().writes();
    ASSERT_TRUE(Journey::waitFor([&] { return !writes.current() && writes.waiting()->isFinished(); }));
    EXPECT_FALSE(j.exists(QStringLiteral("Apples.md")));
    EXPECT_TRUE(j.exists(QStringLiteral("Later/Note 799.md")));
    EXPECT_FALSE(j.exists(QStringLiteral("Big/Note 0.md")));
    EXPECT_FALSE(j.model().writes().failure());
    // The trashing came last: it is what Undo takes back first.
    EXPECT_EQ(j.model().undo().undoName(), Organizer::trashActionName());
}

}  // namespace queuedWritesJourney
