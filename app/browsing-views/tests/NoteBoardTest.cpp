/*
 * Drives a real NoteBoard widget with synthetic mouse and key events and checks what reaches the
 * model, the selection and the layout. The fixture shows a board of sixty notes at a fixed size;
 * tests take positions from the model's columns, turn card rectangles into viewport points and
 * send events there. The first test builds its own world, because it needs the board to stay
 * hidden while the listing changes.
 */
#include "app/browsing-views/NoteBoard.h"
#include "app/browsing-views/NoteCard.h"
#include "app/browsing-views/NoteListMessageView.h"
#include "app/browsing-views/tests/WidgetsApp.h"
#include "app/browsing/NoteBoardModel.h"
#include "app/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace pennwick;
using pennwick::testing::NotesWorld;
using pennwick::testing::widgetsApplication;

namespace noteBoardTest {

constexpr auto root = &NotesWorld::root;

// Numbers are padded to three digits so that order by name is also order by number, and the texts
// vary in length from one to seven repeats. For i = 8 this gives "Note 008.md" with its words
// twice, as 1 + 8 % 7 is 2.
std::vector<NoteEntry> manyNotes(int count)
{
    std::vector<NoteEntry> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back(NotesWorld::entry({}, QStringLiteral("Note %1.md").arg(i, 3, 10, QChar(u'0')), i,
                                          QStringLiteral("Words of note %1 ").repeated(1 + i % 7).arg(i)));
    return notes;
}

// Members are built in this order and destroyed in reverse: the application has to exist before
// any widget, the model refers to the world, and the board refers to the model.
class NoteBoardTest : public ::testing::Test {
protected:
    QApplication& app = widgetsApplication();
    NotesWorld world{manyNotes(60)};
    NoteBoardModel model{*world.shown, world.actions};
    NoteBoard board{model};

    void SetUp() override
    {
        board.resize(720, 600);
        board.show();
        // Pending show and resize events are handled here, so that tests read the rectangles of a
        // board already on screen.
        QApplication::processEvents();
    }
    std::unordered_set<NotePath> selected() const { return world.selection().notes; }
    // The note must be among the cards, since the optional is dereferenced without a check.
    int positionOf(const QString& file) const { return *model.positionOf(ListRow::note(root(file))); }
    QPoint centreOf(int position) const { return board.viewportPoint(board.cardRect(position).center()); }

    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The buttons of a Qt mouse event are those still held after it, so a release carries
        // none, while a press or a drag move carries the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), board.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                          modifiers);
        QApplication::sendEvent(board.viewport(), &event);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    bool press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Events start out accepted, so this one is ignored first; a true result then means that a
        // handler took the key.
        event.ignore();
        QApplication::sendEvent(&board, &event);
        return event.isAccepted();
    }
};

// The window makes its board at once and shows it only in the board layout; what changed
// in the listing meanwhile is laid out when it comes on screen.
TEST(HiddenNoteBoard, LaysOutTheListingAtHandWhenShown)
{
    widgetsApplication();
    NotesWorld world{manyNotes(60)};
    NoteBoardModel model{*world.shown, world.actions};
    NoteBoard board{model};
    board.resize(720, 600);
    // Three kinds of change arrive while the board is hidden: a new sort order, an edited note and
    // a removed one.
    world.preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::descending});
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, QStringLiteral("Note 007.md"), 0, QStringLiteral("Edited at last"))));
    world.library.apply(LibraryEvent::noteGone(root(QStringLiteral("Note 012.md"))));
    board.show();
    QApplication::processEvents();

    const NoteListing& listing = world.shown->listing();
    // Sixty notes less the removed one; the edited note keeps its card.
    ASSERT_EQ(model.cards().size(), 59u);
    // The expected columns are computed from the current listing alone, so anything left over from
    // before the changes would show as a difference.
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listing.notes, listing.today, model.size(), model.grid()));
    EXPECT_EQ(model.grid().columns, 3);
    const int first = int(model.columns().cards[0][0]);
    EXPECT_EQ(model.cards()[std::size_t(first)].entry->path, listing.notes.front().path);
    EXPECT_TRUE(board.viewport()->rect().intersects(board.cardRect(first).toRect()));

    // Shown, it follows each change at once.
    world.preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::ascending});
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listing.notes, listing.today, model.size(), model.grid()));
}

TEST_F(NoteBoardTest, MeasuringCardsNeverMovesThemBetweenColumns)
{
    ASSERT_EQ(model.grid().columns, 3);  // 720 wide
    const NoteListing& listing = world.shown->listing();
    // The board has been shown and has measured cards by now, so equality with columns computed
    // afresh shows that measured heights did not shift any card.
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listing.notes, listing.today, model.size(), model.grid()));

    // Cards in reach are measured and framed; those far below are not.
    const int first = int(model.columns().cards[0][0]);
    // A card's height depends on its text size, place and today mark as well as its width, so this
    // one is built with the values the board is expected to use.
    const NoteCard drawn{*model.cards()[std::size_t(first)].entry, model.size(), std::nullopt, false};
    EXPECT_DOUBLE_EQ(board.cardRect(first).height(), drawn.height(model.grid().columnWidth));
    EXPECT_TRUE(model.frames().contains(model.cards()[std::size_t(first)].entry->path));
    EXPECT_LT(model.frames().size(), model.cards().size());
}

TEST_F(NoteBoardTest, ClicksChooseToggleAndClear)
{
    const int b = positionOf("Note 001.md");
    const int c = positionOf("Note 002.md");
    click(centreOf(b));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("Note 001.md")}));
    EXPECT_EQ(model.focusedCard(), ListRow::note(root("Note 001.md")));

    click(centreOf(c), Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 2u);
    // Shift on a selected card takes it out rather than extending a range: the selection goes from
    // both cards to the first alone, then to none.
    click(centreOf(c), Qt::ShiftModifier);
    click(centreOf(b), Qt::ShiftModifier);
    EXPECT_TRUE(selected().empty());

    click(centreOf(b));
    // Between the first two columns, in the gap.
    const QRectF rect = board.cardRect(int(model.columns().cards[0][0]));
    click(board.viewportPoint(QPointF(rect.right() + 8, rect.center().y())));
    EXPECT_TRUE(selected().empty());
    // Clearing the notes leaves the folder selected.
    EXPECT_EQ(world.selection().folder, FolderSelection::folder(FolderPath::root()));
}

TEST_F(NoteBoardTest, ADoubleClickOpensTheNoteInTheListLayout)
{
    // The board layout is set first, so that ending in the list layout can only come from the
    // double click.
    world.library.setLayout(NotesLayout::board);
    const QPoint at = centreOf(positionOf("Note 004.md"));
    click(at);
    // Qt delivers a double click after a complete press and release, so the plain click above
    // comes first here too.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), board.viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board.viewport(), &twice);
    EXPECT_EQ(world.library.layout(), NotesLayout::list);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("Note 004.md")}));
}

TEST_F(NoteBoardTest, AMarqueeDragSelectsTheCardsItCrosses)
{
    const QRectF a = board.cardRect(int(model.columns().cards[0][0]));
    const QRectF b = board.cardRect(int(model.columns().cards[1][0]));
    // From the margin above the first row across into the second column's first card.
    const QPoint start = board.viewportPoint(QPointF(a.left() + 20, -12));
    // The end lies 20 into the second column and 10 below the top of its neighbour's first card,
    // so the drag crosses the top card of both columns and nothing lower.
    const QPoint end = board.viewportPoint(QPointF(b.left() + 20, a.top() + 10));
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start + QPoint(4, 4));  // not yet a marquee
    EXPECT_FALSE(model.marquee());
    mouse(QEvent::MouseMove, end);
    ASSERT_TRUE(model.marquee());
    // Checked with the button still down: the selection follows the marquee during the drag, and
    // the release below drops the marquee but keeps both notes.
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{model.cards()[std::size_t(model.columns().cards[0][0])].entry->path,
                                                        model.cards()[std::size_t(model.columns().cards[1][0])].entry->path}));
    mouse(QEvent::MouseButtonRelease, end);
    EXPECT_FALSE(model.marquee());
    EXPECT_EQ(selected().size(), 2u);
}

TEST_F(NoteBoardTest, ArrowKeysAreHandledOnlyWhenTheFocusCanMove)
{
    board.setFocus();
    EXPECT_FALSE(press(Qt::Key_Down));  // no focused card
    const int top = int(model.columns().cards[0][0]);
    model.setFocusedCard(model.cards()[std::size_t(top)].id);
    // Nothing lies above or to the left of the first column's top card, so both keys stay
    // unaccepted and the focus does not wrap round.
    EXPECT_FALSE(press(Qt::Key_Up));
    EXPECT_FALSE(press(Qt::Key_Left));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(model.focusedCard(), model.cards()[std::size_t(model.columns().cards[0][1])].id);

    // Walking down the column scrolls the focused card into view.
    while (press(Qt::Key_Down)) {
    }
    // The loop above ends when Down is refused, which has to happen at the column's last card.
    const int last = int(model.columns().cards[0].back());
    EXPECT_EQ(model.focusedCard(), model.cards()[std::size_t(last)].id);
    EXPECT_GT(board.verticalScrollBar()->value(), 0);
    const QRect shown = QRect(board.viewportPoint(board.cardRect(last).topLeft()),
                              board.viewportPoint(board.cardRect(last).bottomRight()));
    // The whole card must be in view, not just an edge of it.
    EXPECT_TRUE(board.viewport()->rect().contains(shown));
}

TEST_F(NoteBoardTest, ShowingTheBoardCentresTheOneSelectedNote)
{
    board.hide();
    // The last card of a column of this length lies below the viewport, so centring it has to
    // scroll.
    const int far = int(model.columns().cards[1].back());
    const NotePath path = model.cards()[std::size_t(far)].entry->path;
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {path}));
    board.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(model.focusedCard(), ListRow::note(path));
    EXPECT_GT(board.verticalScrollBar()->value(), 0);
}

TEST_F(NoteBoardTest, AMessageLiesOverAnEmptyBoard)
{
    // All sixty notes lie in the root, so this folder lists none.
    world.selectFolder(FolderSelection::folder(NotesWorld::folder({"Work"})));
    // An assertion rather than an expectation, because the next lines dereference the message.
    ASSERT_NE(board.message(), nullptr);
    EXPECT_EQ(board.message()->title(), u"No notes here yet");
    EXPECT_EQ(board.message()->geometry(), board.viewport()->rect());
}

}  // namespace noteBoardTest
