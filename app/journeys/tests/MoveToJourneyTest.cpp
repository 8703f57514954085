// Notes sent to another folder with Move To, from the menu bar and from a card's menu: the
// window goes along with them, and what the folder's own events change stays put.
#include "app/journeys/tests/Journey.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/NoteMenus.h"
#include "testing/ProjectPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

using namespace pennwick;
using namespace pennwick::journeys;

namespace moveToJourney {

std::vector<ProjectFile> inboxAndKept()
{
    return {
        {QStringLiteral("Inbox/Alpha.md"), "# Alpha\n\nFirst.\n"},
        {QStringLiteral("Inbox/Beta.md"), "# Beta\n\nSecond.\n"},
        {QStringLiteral("Inbox/Gamma.md"), "# Gamma\n\nThird.\n"},
        {QStringLiteral("Kept/Old.md"), "# Old\n\nKept long ago.\n"},
    };
}

FolderSelection folderRow(const char* path) { return FolderSelection::folder(Journey::folder(QString::fromUtf8(path))); }

// Returns a set, as the selection's notes are compared with it whole: the order of the names does
// not matter, while a missing or extra note makes the comparison fail.
std::unordered_set<NotePath> notes(std::initializer_list<const char*> files)
{
    std::unordered_set<NotePath> paths;
    for (const char* file : files)
        paths.insert(Journey::note(QString::fromUtf8(file)));
    return paths;
}

// The leaf item of this title in a menu's "Move To" submenu.
QAction* moveToItem(QMenu& menu, const QString& folder)
{
    // The menu never opens on screen here, so the signal is emitted by hand; whatever its handlers
    // fill in or enable is then in place before the actions are read.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        QMenu* sub = action->menu();
        if (!sub)
            continue;
        if (action->text().remove(u'&') != QStringLiteral("Move To"))
            if (QAction* found = moveToItem(*sub, folder))
                return found;
        emit sub->aboutToShow();
        // An item that opens a submenu is passed over even if its title matches. The ampersand
        // that marks the keyboard mnemonic is stripped before the comparison.
        for (QAction* item : sub->actions())
            if (!item->menu() && item->text().remove(u'&') == folder)
                return item;
    }
    // Null means no such item was found, so callers check the pointer before they ask whether it
    // is enabled.
    return nullptr;
}

// Asks the list view's own selection model, not the library's selection, so a test can check that
// the two agree. A note without a row in the list, as when another folder is shown, counts as not
// selected.
bool listShowsSelected(const Journey& j, const char* file)
{
    NoteList& list = j.list();
    const auto row = list.rows().rowOf(ListRow::note(Journey::note(QString::fromUtf8(file))));
    if (!row)
        return false;
    const QModelIndex index = list.model()->index(*row, 0);
    return list.selectionModel()->isSelected(index);
}

// False stands for a disabled action and for a missing one alike. Each call emits aboutToShow
// again, so polling it through waitFor reads the menu as it is now and not as it was at the first
// call.
bool enabledIn(const Journey& j, const QString& title)
{
    QMenu* file = j.menu(QStringLiteral("File"));
    emit file->aboutToShow();
    for (QAction* action : file->actions())
        if (action->text().remove(u'&') == title)
            return action->isEnabled();
    return false;
}

TEST(MoveToJourney, TheOpenNoteGoesToItsNewFolderAndStaysSelectedAndOpen)
{
    Journey j(inboxAndKept());
    j.clickFolder(folderRow("Inbox"));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Inbox/Alpha.md")));

    QAction* kept = moveToItem(*j.menu(QStringLiteral("File")), QStringLiteral("Kept"));
    ASSERT_TRUE(kept && kept->isEnabled());
    kept->trigger();
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(QStringLiteral("Kept/Alpha.md")); }));
    // The file on disk is not yet the end of the move: the selection is read only after the
    // library awaits nothing more.
    ASSERT_TRUE(Journey::waitFor([&] { return j.model().library().awaiting() == std::nullopt; }));
    Journey::settle();

    EXPECT_EQ(j.model().library().selection().folder, folderRow("Kept"));
    EXPECT_EQ(j.model().library().selection().notes, notes({"Kept/Alpha.md"}));
    EXPECT_TRUE(j.waitOpen(QStringLiteral("Kept/Alpha.md"))) << "the moved note stays open at its new path";
    EXPECT_TRUE(listShowsSelected(j, "Kept/Alpha.md"));
    // Qt keeps the current index apart from the selection, and keyboard steps start from it, so it
    // has to reach the moved note's row as well.
    const auto current = j.list().rows().rowOf(ListRow::note(Journey::note(QStringLiteral("Kept/Alpha.md"))));
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(j.list().currentIndex().row(), *current);
    // Once the move's write has ended, which may come just after its result shows.
    EXPECT_TRUE(Journey::waitFor([&] { return enabledIn(j, QStringLiteral("Color")); }));
    EXPECT_TRUE(Journey::waitFor([&] { return enabledIn(j, QStringLiteral("Move To")); }));
    j.shot(QStringLiteral("moved-note"));
}

TEST(MoveToJourney, SeveralNotesMovedTogetherStaySelectedInTheirNewFolder)
{
    Journey j(inboxAndKept());
    j.clickFolder(folderRow("Inbox"));
    // Alpha and Gamma are chosen with Beta between them left out, so the move has to carry the
    // selected notes and not a run of rows.
    j.model().library().select(Selection(folderRow("Inbox"), notes({"Inbox/Alpha.md", "Inbox/Gamma.md"})));
    Journey::settle();

    QAction* kept = moveToItem(*j.menu(QStringLiteral("File")), QStringLiteral("Kept"));
    ASSERT_TRUE(kept && kept->isEnabled());
    kept->trigger();
    // Compares the whole set, so the wait does not end while only one of the two notes has its new
    // path.
    ASSERT_TRUE(Journey::waitFor([&] {
        return j.model().library().selection().notes == notes({"Kept/Alpha.md", "Kept/Gamma.md"});
    }));
    Journey::settle();
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Kept"));
    EXPECT_TRUE(listShowsSelected(j, "Kept/Alpha.md"));
    EXPECT_TRUE(listShowsSelected(j, "Kept/Gamma.md"));
    EXPECT_FALSE(listShowsSelected(j, "Kept/Old.md"));
    EXPECT_TRUE(Journey::waitFor([&] { return enabledIn(j, QStringLiteral("Move To")); }));
}

TEST(MoveToJourney, ACardMovedFromItsMenuIsSelectedInItsNewFolder)
{
    Journey j(inboxAndKept());
    j.clickFolder(folderRow("Inbox"));
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_TRUE(Journey::waitFor([&] { return j.board().isVisible(); }));
    const NotePath beta = Journey::note(QStringLiteral("Inbox/Beta.md"));
    // The board can be visible before its model has placed the card, and the click needs the card
    // to be there.
    ASSERT_TRUE(Journey::waitFor([&] { return j.board().model().positionOf(ListRow::note(beta)).has_value(); }));
    j.clickCard(QStringLiteral("Inbox/Beta.md"));

    QMenu menu;
    // Filled after the click, since the menu is for the selected notes and the click is what
    // selects Beta.
    fillSelectedNotesMenu(menu, j.model());
    QAction* kept = moveToItem(menu, QStringLiteral("Kept"));
    ASSERT_TRUE(kept && kept->isEnabled());
    kept->trigger();
    ASSERT_TRUE(Journey::waitFor([&] { return j.model().library().selection().notes == notes({"Kept/Beta.md"}); }));
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Kept"));
    EXPECT_TRUE(j.board().isVisible()) << "the board stays";
}

// The counterpart of the first test: the same change of path, made from outside, empties the
// selection and leaves Inbox selected, where Move To would have gone along to Kept.
TEST(MoveToJourney, ANoteMovedByAnotherProgramLeavesTheFolderSelected)
{
    Journey j(inboxAndKept());
    j.clickFolder(folderRow("Inbox"));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Inbox/Alpha.md")));
    j.renameOutside(QStringLiteral("Inbox/Alpha.md"), QStringLiteral("Kept/Alpha.md"));
    ASSERT_TRUE(Journey::waitFor([&] { return j.model().library().selection().notes.empty(); }));
    EXPECT_EQ(j.model().library().selection().folder, folderRow("Inbox"));
}

}  // namespace moveToJourney
