// Choosing folders in the sidebar, with and without a note selected, in the list and on
// the board, by clicks and by arrow keys.
#include "app/views/browsing-views/NoteBoard.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "testing/ProjectPrinters.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>

using namespace pennwick;
using namespace pennwick::journeys;

namespace folderChoiceJourney {

// Folders are chosen through the sidebar, and the outcome is read from the library's selection,
// which holds one folder and a set of notes, and in the list journeys also from the sidebar's
// current row, so that the two can't drift apart unnoticed. When a note or a card was selected
// before, its set must be empty after the folder changes. Expected and actual rows are compared as
// FolderSelection values, which stand for a folder or for the Trash.
FolderSelection folderRow(const char* path) { return FolderSelection::folder(Journey::folder(QString::fromUtf8(path))); }

TEST(FolderChoiceJourney, FoldersAreChosenWithoutANoteSelected)
{
    Journey j(projectOfEveryKind());
    // Each choice starts from the one before, so the row goes from a folder into its subfolder, to
    // the Trash and back to folders.
    for (const FolderSelection& row :
         {folderRow("Work"), folderRow("Work/Archive"), FolderSelection::trash(), folderRow("Pictures"), folderRow("")}) {
        j.clickFolder(row);
        EXPECT_EQ(j.model().library().selection().folder, row);
        EXPECT_EQ(j.sidebar().folderModel().selectionAt(j.sidebar().currentIndex()), row);
    }
}

TEST(FolderChoiceJourney, AnotherFolderIsChosenWhileANoteIsSelected)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(folderRow("Work"));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Work/Plans.md")));

    // A click on another folder shows that folder, and the note of the old one closes.
    j.clickFolder(folderRow("Pictures"));
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Pictures"));
    EXPECT_TRUE(j.model().library().selection().notes.empty());
    // The selection is checked right after the click, but the open note is given time to close.
    EXPECT_TRUE(Journey::waitFor([&] { return j.model().openNote().state().kind() == OpenNote::State::Kind::none; }));
    EXPECT_EQ(j.sidebar().folderModel().selectionAt(j.sidebar().currentIndex()), folderRow("Pictures"));

    // The folder above, and the Trash, alike.
    for (const FolderSelection& other : {folderRow(""), FolderSelection::trash()}) {
        // The click on the other folder emptied the note selection, so each round has to choose
        // Work and its note anew.
        j.clickFolder(folderRow("Work"));
        ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Work/Plans.md")));
        j.clickFolder(other);
        EXPECT_EQ(j.model().library().selection().folder, other);
        EXPECT_TRUE(j.model().library().selection().notes.empty());
    }

    // Arrowing through the sidebar moves from folder to folder.
    j.clickFolder(folderRow("Work"));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Work/Plans.md")));
    j.sidebar().setFocus();
    ASSERT_TRUE(Journey::waitFor([&] { return j.sidebar().hasFocus(); }));
    const QModelIndex work = j.sidebar().folderModel().indexOf(folderRow("Work"));
    // Makes Work the current row whatever the clicks before left, so that Down has a known start.
    j.sidebar().setCurrentIndex(work);
    // The view is asked which row comes next, so the expectation holds whether Work is expanded,
    // when its first subfolder follows, or collapsed, when the next folder at its level does.
    const QModelIndex below = j.sidebar().indexBelow(work);
    ASSERT_TRUE(below.isValid());
    j.press(Qt::Key_Down);
    const FolderSelection next = j.sidebar().folderModel().selectionAt(below);
    EXPECT_EQ(j.model().library().selection().folder, next);
    EXPECT_EQ(j.sidebar().folderModel().selectionAt(j.sidebar().currentIndex()), next);
    j.press(Qt::Key_Up);
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Work"));
}

TEST(FolderChoiceJourney, AnotherFolderIsChosenWhileACardIsSelected)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(folderRow("Work"));
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_TRUE(Journey::waitFor([&] { return j.board().isVisible(); }));
    // The board can be visible before its model holds the card, and the click needs the card to be
    // there.
    ASSERT_TRUE(Journey::waitFor([&] { return j.board().model().positionOf(ListRow::note(Journey::note(QStringLiteral("Work/Plans.md")))).has_value(); }));
    j.clickCard(QStringLiteral("Work/Plans.md"));
    // Without this check the empty set expected at the end could also mean that the card was never
    // selected.
    ASSERT_EQ(j.model().library().selection().notes,
              (std::unordered_set<NotePath>{Journey::note(QStringLiteral("Work/Plans.md"))}));

    j.clickFolder(folderRow("Pictures"));
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Pictures"));
    EXPECT_TRUE(j.model().library().selection().notes.empty());
}

}  // namespace folderChoiceJourney
