// Undo and Redo, by their keys and from the Edit menu, in every mode the open note can
// be in: typing in the editor, the reading view, a read-only note and a note in the Trash.
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/models/organizer/Organizer.h"
#include "app/shell/MenuCommands.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

using namespace pennwick;
using namespace pennwick::journeys;
using C = MenuCommands::Command;

namespace undoJourney {

const QString trip = QStringLiteral("Trip.md");

TEST(UndoJourney, UndoAndRedoTakeBackTypingInTheEditor)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    // The whole text is kept, so each step below is compared with all of it and not just with the
    // typed word.
    const QString before = j.textView()->noteDocument()->text();
    j.type(QStringLiteral(" more"));
    // This holds only if the caret stood at the end of the text when the typing began.
    ASSERT_EQ(j.textView()->noteDocument()->text(), before + QStringLiteral(" more"));

    j.press(QKeySequence::Undo);
    // One Undo must take back all five typed characters, so they count as a single step.
    EXPECT_EQ(j.textView()->noteDocument()->text(), before);
    j.press(QKeySequence::Redo);
    EXPECT_EQ(j.textView()->noteDocument()->text(), before + QStringLiteral(" more"));
    // The menu's actions now walk the same step that the keys just did: back to `before`, then
    // forward to the text with " more".
    j.commands().action(C::undo)->trigger();
    EXPECT_EQ(j.textView()->noteDocument()->text(), before);
    j.commands().action(C::redo)->trigger();
    EXPECT_EQ(j.textView()->noteDocument()->text(), before + QStringLiteral(" more"));
    EXPECT_TRUE(j.waitForFileContaining(trip, "more"));
}

TEST(UndoJourney, UndoInTheTitleFieldTakesBackItsTyping)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    QLineEdit* title = j.titleField();
    ASSERT_NE(title, nullptr);
    title->setFocus();
    ASSERT_TRUE(Journey::waitFor([&] { return title->hasFocus(); }));
    // The caret goes to the end with nothing selected, so the "s" is added to "Trip" and does not
    // replace it.
    title->end(false);
    j.type(QStringLiteral("s"));
    EXPECT_EQ(title->text(), QStringLiteral("Trips"));
    // The focus is still in the title, so the menu's Undo must act on the field's typing and not
    // on the note's text.
    j.commands().action(C::undo)->trigger();
    EXPECT_EQ(title->text(), QStringLiteral("Trip"));
    j.commands().action(C::redo)->trigger();
    EXPECT_EQ(title->text(), QStringLiteral("Trips"));
    j.press(Qt::Key_Escape);
}

// Where the focus takes no typing, Undo is the window's: it takes back the last move,
// rename or trip to the Trash, and never comes back to itself through its own key.
TEST(UndoJourney, UndoWhereNothingIsTypedTakesBackTheWindowsLastStep)
{
    // `folder` is what the sidebar must show before `note` can be clicked. `readingView` picks
    // between switching to the reading view and putting the focus in the note's text.
    struct Case {
        const char* name;
        FolderSelection folder;
        QString note;
        bool readingView;
    };
    const std::vector<Case> cases = {
        {"the reading view", FolderSelection::folder(FolderPath::root()), trip, true},
        {"a note in the Trash", FolderSelection::trash(), QStringLiteral(".trash/Gone.md"), false},
        {"a note in the Trash, read", FolderSelection::trash(), QStringLiteral(".trash/Gone.md"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journey j(projectOfEveryKind());
        // The note's bytes are read before anything happens, for the comparison at the end of the
        // round.
        const QByteArray bytes = j.read(c.note);
        const NotePath ideas = Journey::note(QStringLiteral("Work/Ideas.md"));
        // Trashing another note gives the window a step to take back that has nothing to do with
        // the note under test.
        auto trashing = j.model().organizer().trashNow({ProjectItem::note(ideas)});
        // Both are waited for: the file being gone does not by itself say that the operation has
        // finished.
        ASSERT_TRUE(Journey::waitFor([&] { return !j.exists(QStringLiteral("Work/Ideas.md")) && trashing->isFinished(); }));
        ASSERT_TRUE(j.model().undo().canUndo());

        j.clickFolder(c.folder);
        ASSERT_TRUE(j.clickNoteAndWait(c.note));
        if (c.readingView)
            ASSERT_TRUE(j.toggleMode());
        else
            ASSERT_TRUE(j.focusText());

        // Nothing has been undone yet, so this Redo has nothing to bring back, and the Undo after
        // it must still find the trashing to reverse.
        j.press(QKeySequence::Redo);
        j.press(QKeySequence::Undo);
        EXPECT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral("Work/Ideas.md")); }))
            << "the window's undo put the note back";
        // The same commands come once more through the menu's actions. Where Ideas.md ends up
        // after them is not checked, only that the open note is left alone.
        j.commands().action(C::undo)->trigger();
        j.commands().action(C::redo)->trigger();
        // Settling first gives a late write or a change of the open note time to show in the two
        // checks below.
        Journey::settle();
        EXPECT_TRUE(j.isOpen(c.note));
        // Neither the keys nor the actions may have changed a byte of the note that had the focus.
        EXPECT_EQ(j.read(c.note), bytes);
    }
}

}  // namespace undoJourney
