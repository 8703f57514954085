// The board after a note made in the list and a folder chosen there.
#include "app/journeys/tests/Journey.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/views/browsing-views/NoteBoard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace pennwick;
using namespace pennwick::journeys;

namespace boardJourney {

std::vector<ProjectFile> manyNotesAndAFewElsewhere()
{
    std::vector<ProjectFile> files;
    for (int i = 0; i < 60; ++i)
        files.push_back({QStringLiteral("Note %1.md").arg(i, 2, 10, QChar(u'0')),
                         QByteArray("# Note\n") + QByteArray("Words of a note. ").repeated(1 + i % 9)});
    files.push_back({QStringLiteral("Few/One.md"), "# One\n"});
    files.push_back({QStringLiteral("Few/Two.md"), "# Two\n"});
    return files;
}

// The board was scrolled down a folder of many notes; a new note takes the window to the
// list, a folder of two notes is chosen there, and Ctrl+2 shows the board again: its two
// cards are where the columns put them, and the keys reach them.
TEST(BoardJourney, TheBoardShownAgainLaysOutTheFolderChosenMeanwhile)
{
    Journey j(manyNotesAndAFewElsewhere());
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    ASSERT_EQ(j.model().library().layout(), NotesLayout::board);
    NoteBoard& board = j.board();
    ASSERT_TRUE(Journey::waitFor([&] { return board.model().cards().size() == 60; }));
    board.verticalScrollBar()->setValue(board.verticalScrollBar()->maximum());
    Journey::settle();

    j.press(QKeySequence(Qt::CTRL | Qt::Key_N));
    ASSERT_TRUE(Journey::waitFor([&] { return j.titleField() && QApplication::focusWidget() == j.titleField(); }));
    j.type(QStringLiteral("New plan"));
    j.press(Qt::Key_Return);
    ASSERT_EQ(j.model().library().layout(), NotesLayout::list);
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Few"))));
    j.press(Qt::Key_B, Qt::ControlModifier);
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));

    ASSERT_EQ(j.model().library().layout(), NotesLayout::board);
    ASSERT_EQ(board.model().cards().size(), 2u);
    const BoardGrid& grid = board.model().grid();
    EXPECT_EQ(board.cardRect(0).topLeft(), QPointF(0, 0));
    EXPECT_EQ(board.cardRect(1).topLeft(), QPointF(grid.columnWidth + grid.spacing, 0));
    EXPECT_EQ(board.verticalScrollBar()->value(), 0);
    board.focusCard(1);
    j.press(Qt::Key_Left);
    EXPECT_EQ(board.model().focusedCard(), board.model().cards()[0].id());
}

// The board shows the one selected note's card once back in the event loop. Shown and
// hidden again before that, with another folder and note chosen meanwhile, it still
// shows that card where the new folder puts it.
TEST(BoardJourney, ABoardHiddenBeforeItRevealsTheSelectionRevealsTheNoteChosenSince)
{
    Journey j(manyNotesAndAFewElsewhere());
    j.press(QKeySequence(Qt::CTRL | Qt::Key_2));
    NoteBoard& board = j.board();
    ASSERT_TRUE(Journey::waitFor([&] { return board.model().cards().size() == 60; }));
    board.verticalScrollBar()->setValue(board.verticalScrollBar()->maximum());
    Journey::settle();
    j.press(QKeySequence(Qt::CTRL | Qt::Key_1));
    const NotePath first = Journey::note(QStringLiteral("Note 00.md"));
    j.model().library().select(Selection(FolderSelection::folder(FolderPath::root()), {first}));
    Journey::settle();

    QTest::keyClick(j.focus(), Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(j.focus(), Qt::Key_1, Qt::ControlModifier);
    const NotePath two = Journey::note(QStringLiteral("Few/Two.md"));
    j.model().library().select(Selection(FolderSelection::folder(Journey::folder(QStringLiteral("Few"))), {two}));
    Journey::settle();

    ASSERT_EQ(board.model().cards().size(), 2u);
    EXPECT_EQ(board.model().focusedCard(), ListRow::note(two));
    const BoardGrid& grid = board.model().grid();
    const int at = *board.model().positionOf(ListRow::note(two));
    EXPECT_EQ(board.cardRect(at).topLeft(), QPointF(at * (grid.columnWidth + grid.spacing), 0));
    EXPECT_EQ(board.verticalScrollBar()->value(), 0);
}

}  // namespace boardJourney
