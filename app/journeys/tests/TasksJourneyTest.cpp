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

const QString trip = QStringLiteral("Trip.md");

// Opens the trip in the reading view and ticks its first task there.
void tickInTheReadingView(Journey& j)
{
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.toggleMode());
    ASSERT_TRUE(Journey::waitFor([&] { return j.reader()->hasReading(); }));
    ASSERT_TRUE(j.clickTaskBox(0));
    ASSERT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
}

TEST(TasksJourney, ATaskTickedInTheEditorIsSavedAndTakenBack)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    ASSERT_TRUE(j.clickTaskBox(0));
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
    j.commands().action(C::undo)->trigger();
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
}

TEST(TasksJourney, ATaskTickedInTheReadingViewIsSaved)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    ASSERT_TRUE(j.toggleMode());
    EXPECT_TRUE(j.textView()->noteDocument()->text().contains(u"- [x] passport"));
}

TEST(TasksJourney, ATaskTickedInTheReadingViewIsTakenBackByTheWindowsUndo)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    EXPECT_TRUE(j.commands().action(C::undo)->isEnabled());
    j.press(QKeySequence::Undo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
}

TEST(TasksJourney, ATaskUntickedByUndoIsTickedAgainByRedo)
{
    Journey j(projectOfEveryKind());
    tickInTheReadingView(j);
    EXPECT_FALSE(j.commands().action(C::redo)->isEnabled()) << "nothing to redo yet";
    j.press(QKeySequence::Undo);
    ASSERT_TRUE(j.waitForFileContaining(trip, "- [ ] passport"));
    EXPECT_TRUE(j.commands().action(C::redo)->isEnabled());
    j.press(QKeySequence::Redo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [x] passport"));
    EXPECT_FALSE(j.commands().action(C::redo)->isEnabled());
    j.press(QKeySequence::Undo);
    EXPECT_TRUE(j.waitForFileContaining(trip, "- [ ] passport")) << "and taken back once more";
}

}  // namespace tasksJourney
