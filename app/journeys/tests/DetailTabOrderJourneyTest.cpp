// The open note by keyboard alone: Tab from the list reaches the title before the text,
// and Ctrl+Tab leaves the text, where Tab types, without changing the note.
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/shell/Notebook.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using namespace pennwick;
using namespace pennwick::journeys;

namespace detailTabOrderJourney {

const QString trip = QStringLiteral("Trip.md");

// Tab from the list until the focus is in the open note's text or reading view; the
// widgets reached on the way, in order.
std::vector<QWidget*> tabFromTheListToTheNote(Journey& j, QWidget* note)
{
    j.list().setFocus(Qt::OtherFocusReason);
    Journey::settle();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 40 && j.focus() != note; ++i) {
        j.press(Qt::Key_Tab);
        reached.push_back(j.focus());
    }
    return reached;
}

struct TabCase {
    const char* what;
    int modeChanges;  // Ctrl+E before the Tabs: the text or the reading view is made anew
    bool renamed = false;  // the title is made anew for the new name, the text stays
};

TEST(DetailTabOrderJourney, TabFromTheListReachesTheTitleRightBeforeTheText)
{
    for (const TabCase& c : {TabCase {"as opened", 0}, TabCase {"in read mode", 1}, TabCase {"back in edit mode", 2},
                             TabCase {"renamed", 0, true}}) {
        SCOPED_TRACE(c.what);
        Journey j(projectOfEveryKind());
        ASSERT_TRUE(j.clickNoteAndWait(trip));
        for (int i = 0; i < c.modeChanges; ++i)
            ASSERT_TRUE(j.toggleMode());
        QString file = trip;
        if (c.renamed) {
            QWidget* before = j.textView();
            j.titleField()->setFocus(Qt::OtherFocusReason);
            j.titleField()->selectAll();
            j.type(QStringLiteral("Journey"));
            j.press(Qt::Key_Return);
            file = QStringLiteral("Journey.md");
            ASSERT_TRUE(j.waitOpen(file));
            ASSERT_EQ(j.textView(), before) << "the text stays as it is through a rename";
        }
        QWidget* note = j.textView() ? static_cast<QWidget*>(j.textView()) : j.reader()->view();
        ASSERT_NE(note, nullptr);
        // A new mode hands the focus to its text once that text is on screen, which for the
        // reading view is when its first screen is composed: the Tabs start after that.
        if (c.modeChanges > 0)
            Journey::waitFor([&] { return j.focus() == note; }, 3000);
        const std::vector<QWidget*> reached = tabFromTheListToTheNote(j, note);
        ASSERT_EQ(j.focus(), note);
        ASSERT_GE(reached.size(), 2u);
        EXPECT_EQ(reached[reached.size() - 2], j.titleField())
            << reached[reached.size() - 2]->metaObject()->className();
        // Nothing was typed on the way (a rename reaches the disk a moment later).
        EXPECT_TRUE(j.waitForFile(
            file, "# Trip\n\nPack light.\n\n- [ ] passport\n- [x] tickets\n\nSee [plans](Work/Plans.md).\n"))
            << j.read(file).toStdString();
    }
}

TEST(DetailTabOrderJourney, CtrlTabLeavesTheTextBothWaysWithoutChangingTheNote)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    NoteTextView* text = j.textView();
    const QString before = text->noteDocument()->text();

    j.press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(j.focus(), text);
    EXPECT_FALSE(text->isAncestorOf(j.focus()));

    text->setFocus(Qt::OtherFocusReason);
    Journey::settle();
    // Shift+Tab comes as Backtab from the keyboard, and with Shift as a plain Tab from some.
    j.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(j.focus(), j.titleField());
    text->setFocus(Qt::OtherFocusReason);
    Journey::settle();
    j.press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(j.focus(), j.titleField());

    EXPECT_EQ(text->noteDocument()->text(), before);
    EXPECT_FALSE(text->noteDocument()->isEdited());
}

TEST(DetailTabOrderJourney, PlainTabStillTypesIntoTheText)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    j.press(Qt::Key_Tab);
    EXPECT_EQ(j.focus(), j.textView());
    EXPECT_TRUE(j.waitForFile(
        trip, "# Trip\n\nPack light.\n\n- [ ] passport\n- [x] tickets\n\nSee [plans](Work/Plans.md).\n\t"))
        << j.read(trip).toStdString();
}

// The toolbar's buttons are one Tab stop; the arrow keys go from one to the next, and
// Tab goes on from whichever has the focus to the search field.
TEST(DetailTabOrderJourney, TheToolbarIsOneTabStopWalkedWithTheArrowKeys)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    QLineEdit* search = j.notebook().searchField();
    QToolBar* toolbar = j.notebook().toolbar();
    search->setFocus(Qt::OtherFocusReason);
    Journey::settle();
    j.press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(j.focus()->parentWidget() == toolbar) << j.focus()->metaObject()->className();
    std::vector<QString> names {j.focus()->accessibleName().isEmpty() ? static_cast<QToolButton*>(j.focus())->text()
                                                                      : j.focus()->accessibleName()};
    for (int i = 0; i < 8; ++i) {
        j.press(Qt::Key_Right);
        ASSERT_EQ(j.focus()->parentWidget(), toolbar);
        auto* button = static_cast<QToolButton*>(j.focus());
        names.push_back(button->accessibleName().isEmpty() ? button->text() : button->accessibleName());
    }
    // Empty Trash is off outside the Trash, so it is passed over; the walk goes round.
    const std::vector<QString> expected {
        QStringLiteral("List"),         QStringLiteral("Board"),    QStringLiteral("Sort By"),
        QStringLiteral("Today’s Note"), QStringLiteral("New Note"), QStringLiteral("Edit"),
        QStringLiteral("Read"),         QStringLiteral("List"),     QStringLiteral("Board")};
    EXPECT_EQ(names, expected);
    j.press(Qt::Key_Tab);
    EXPECT_EQ(j.focus(), search);
    j.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(static_cast<QToolButton*>(j.focus())->text(), QStringLiteral("Board"));
    j.press(Qt::Key_Space);
    EXPECT_TRUE(Journey::waitFor([&] { return j.board().isVisible(); }));
}

}  // namespace detailTabOrderJourney
