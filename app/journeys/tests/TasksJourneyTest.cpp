// Task boxes ticked with the mouse in the editor and in the reading view, and taken back.
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/shell/MenuCommands.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>

using namespace pennwick;
using namespace pennwick::journeys;
using C = MenuCommands::Command;

namespace tasksJourney {

// The tests share only this path. Each one builds its own Journey, and each round of the loop
// below does too, so a box ticked in one starts unticked in the next.
const QString trip = QStringLiteral("Trip.md");

// Opens the trip in the reading view and ticks its first task there.
void tickInTheReadingView(Journey& j)
{
    // A failed ASSERT returns from this helper alone, and the calling test carries on with its
    // next line.
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.toggleMode());
    // The reading is waited for first, because the box to click is one that the reading shows.
    ASSERT_TRUE(Journey::waitFor([&] { return j.reader()->hasReading(); }));
    ASSERT_TRUE(j.clickTaskBox(0));
    // The tick must be on disk before a caller goes on. Its later wait for "- [ ] passport" could
    // otherwise be met at once by the file as it stood before the tick.
    ASSERT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
}

TEST(TasksJourney, ATaskTickedInTheEditorIsSavedAndTakenBack)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    ASSERT_TRUE(j.clickTaskBox(0));
    // Waiting for the saved tick keeps the last check honest: the untouched file already holds "-
    // [ ] passport".
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
    j.commands().action(C::undo)->trigger();
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
}

TEST(TasksJourney, ATaskTickedInTheReadingViewIsSaved)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    ASSERT_TRUE(j.toggleMode());
    // The helper saw the tick in the file; this looks for it in the document behind the editor.
    EXPECT_TRUE(j.textView()->noteDocument()->text().contains(u"- [x] passport"));
}

TEST(TasksJourney, ATaskTickedInTheReadingViewIsTakenBackByTheWindowsUndo)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    // The tick was made outside the editor, yet it must count as a step that Undo can take back.
    EXPECT_TRUE(j.commands().action(C::undo)->isEnabled());
    j.press(QKeySequence::Undo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
}

TEST(TasksJourney, ATaskUntickedByUndoIsTickedAgainByRedo)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    // A fresh tick gives Undo a step but Redo none, until that tick is taken back.
    EXPECT_FALSE(j.commands().action(C::redo)->isEnabled()) << "nothing to redo yet";
    j.press(QKeySequence::Undo);
    ASSERT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
    EXPECT_TRUE(j.commands().action(C::redo)->isEnabled());
    j.press(QKeySequence::Redo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
    // The redone step has gone back to Undo, which is why Redo is disabled here and one more Undo
    // unticks the box.
    EXPECT_FALSE(j.commands().action(C::redo)->isEnabled());
    j.press(QKeySequence::Undo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport")) << "and taken back once more";
}

}  // namespace tasksJourney

namespace tasksJourney {

// The key does what Edit ▸ Redo does: the editor's own redo when it has one, else the
// window's, as for a task unticked by Undo in the reading view and redone in the editor.
TEST(TasksJourney, ARedoKeyInTheEditorRedoesWhatTheEditMenuWould)
{
    for (const bool ticksInTheReadingView : {false, true}) {
        SCOPED_TRACE(ticksInTheReadingView ? "ticked and unticked in the reading view" : "ticked in the editor");
        Journey j(projectOfEveryKind());
        if (ticksInTheReadingView) {
            tickInTheReadingView(j);
            j.press(QKeySequence::Undo);
            ASSERT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
            ASSERT_TRUE(j.toggleMode());
            ASSERT_TRUE(j.focusText());
        } else {
            ASSERT_TRUE(j.clickNoteAndWait(trip));
            ASSERT_TRUE(j.focusText());
            ASSERT_TRUE(j.clickTaskBox(0));
            ASSERT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
            j.press(QKeySequence::Undo);
            ASSERT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
        }
        // The key goes to the widget with the focus, so the editor must have it in both rounds.
        ASSERT_TRUE(j.textView()->hasFocus());
        EXPECT_TRUE(j.commands().action(C::redo)->isEnabled());
        // The keys are spelled out because QKeySequence::Redo stands for different keys on
        // different platforms.
        j.press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        EXPECT_TRUE(j.waitForFileContaining(trip, "- [x] passport", 3000));
        EXPECT_FALSE(j.commands().action(C::redo)->isEnabled()) << "nothing left to redo";
    }
}

}  // namespace tasksJourney
