/*
 * Tests the note board together with its model, from the layout of cards in columns to mouse,
 * keyboard and accessibility. Most tests use a fixture with sixty notes on a shown board 720 wide;
 * two build their own, because they need a board that is hidden when the notes change. Input is
 * sent as real Qt events to the viewport or the board, and results are read from the model, the
 * library's selection and the card rectangles. Positions index `model.cards()`, while
 * `model.columns()` holds such positions column by column, from the top down.
 */
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteCard.h"
#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace noteBoardTest {

// A short name for the function that makes a path in the root folder, so `root("Note 001.md")` is
// a call.
constexpr auto root = &NotesWorld::root;

// Three-digit names make name order and number order the same. The text is repeated one to seven
// times, so the cards differ in height: note 6 has seven copies, note 7 one again. The number is
// put in after repeating, and `arg` fills every copy.
std::vector<NoteEntry> manyNotes(int count)
{
    std::vector<NoteEntry> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back(NotesWorld::entry({}, QStringLiteral("Note %1.md").arg(i, 3, 10, QChar(u'0')), i,
                                          QStringLiteral("Words of note %1 ").repeated(1 + i % 7).arg(i)));
    return notes;
}

class NoteBoardTest : public ::testing::Test {
protected:
    // The members depend on each other in this order: application, world, model, board. Each
    // refers to those before it, and destruction runs the other way.
    QApplication& app = pennwick::testing::application<QApplication>();
    NotesWorld world{manyNotes(60)};
    NoteBoardModel model{*world.shown, world.actions};
    NoteBoard board{model};

    void SetUp() override
    {
        board.resize(720, 600);
        board.show();
        QApplication::processEvents();
    }
    std::unordered_set<NotePath> selected() const { return world.selection().notes; }
    // The note must be on the board, as the result is dereferenced unchecked.
    int positionOf(const QString& file) const { return *model.positionOf(ListRow::note(root(file))); }
    // Card rectangles are in board coordinates; `viewportPoint` takes the scrolling into account,
    // which the events sent to the viewport need.
    QPoint centreOf(int position) const { return board.viewportPoint(board.cardRect(position).center()); }

    void mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A release reports no buttons held, because Qt leaves the button just let go out of the
        // set.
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
    // Tells whether the board handled the key. A key event starts out accepted, so it is ignored
    // first; only a handler that takes it can then make the answer true.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        event.ignore();
        QApplication::sendEvent(&board, &event);
        return event.isAccepted();
    }
};

// The window makes its board at once and shows it only in the board layout; what changed
// in the listing meanwhile is laid out when it comes on screen.
TEST(HiddenNoteBoard, LaysOutTheListingAtHandWhenShown)
{
    pennwick::testing::application<QApplication>();
    NotesWorld world{manyNotes(60)};
    NoteBoardModel model{*world.shown, world.actions};
    NoteBoard board{model};
    board.resize(720, 600);
    // Three changes reach a board that was never shown: a new order, a note with new text and a
    // note taken away.
    world.preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::descending});
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, QStringLiteral("Note 007.md"), 0, QStringLiteral("Edited at last"))));
    world.library.apply(LibraryEvent::noteGone(root(QStringLiteral("Note 012.md"))));
    board.show();
    QApplication::processEvents();

    const ShownListing& listing = world.shown->listing();
    // Copies the listing at each call, so the comparison after the second sort uses the new order.
    const auto listed = [&] { return std::vector<NoteEntry>(listing.notes.begin(), listing.notes.end()); };
    // Sixty less the one gone; the edited note replaces its old entry and adds none. This is
    // asserted because the lines below index into the cards.
    ASSERT_EQ(model.cards().size(), 59u);
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listed(), listing.today, model.size(), model.grid()));
    EXPECT_EQ(model.grid().columns, 3);
    // The first listed note has to head the first column and be in view, which shows that the
    // descending sort was laid out and not just stored.
    const int first = int(model.columns().cards[0][0]);
    EXPECT_EQ(model.cards()[std::size_t(first)].entry->path, listing.notes.front().path);
    EXPECT_TRUE(board.viewport()->rect().intersects(board.cardRect(first).toRect()));

    // Shown, it follows each change at once.
    world.preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::ascending});
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listed(), listing.today, model.size(), model.grid()));
}

// A board hidden while the folder changes still holds where the cards it showed were;
// the keyboard or a screen reader reaching for a card then gets it where the folder at
// hand puts it.
TEST(HiddenNoteBoard, ACardReachedForWhileHiddenIsWhereTheListingAtHandPutsIt)
{
    pennwick::testing::application<QApplication>();
    const FolderPath work = NotesWorld::folder({"Work"});
    // The second list fills the folder "Work", so that changing folders leaves two cards instead
    // of sixty.
    NotesWorld world{manyNotes(60), {NotesWorld::entry(work, QStringLiteral("Plan.md"), 1, QStringLiteral("Steps")),
                                     NotesWorld::entry(work, QStringLiteral("Trip.md"), 2, QStringLiteral("Bags"))}};
    NoteBoardModel model{*world.shown, world.actions};
    NoteBoard board{model};
    board.resize(720, 600);
    board.show();
    QApplication::processEvents();
    // Scrolled to the end before hiding, so that a stale offset would show up: two cards need no
    // scrolling, and the value checked at the end is 0.
    board.verticalScrollBar()->setValue(board.verticalScrollBar()->maximum());
    board.hide();

    world.selectFolder(FolderSelection::folder(work));
    ASSERT_EQ(model.cards().size(), 2u);
    // Asks for a card while the board is still hidden, which has to bring the layout up to date
    // without a show event.
    board.focusCard(1);

    EXPECT_EQ(model.focusedCard(), model.cards()[1].id());
    // The expected columns come from the estimated heights of the two cards, in listing order.
    EXPECT_EQ(model.columns(), BoardColumns::distributing({model.estimatedHeight(0), model.estimatedHeight(1)},
                                                          model.grid()));
    const BoardGrid& grid = model.grid();
    EXPECT_EQ(board.cardRect(0).topLeft(), QPointF(0, 0));
    // The second card starts the second column, one column width and one gap to the right, since
    // the first column already has a card.
    EXPECT_EQ(board.cardRect(1).topLeft(), QPointF(grid.columnWidth + grid.spacing, 0));
    EXPECT_EQ(board.verticalScrollBar()->value(), 0);
}

TEST_F(NoteBoardTest, MeasuringCardsNeverMovesThemBetweenColumns)
{
    ASSERT_EQ(model.grid().columns, 3);  // 720 wide
    const ShownListing& listing = world.shown->listing();
    const auto listed = [&] { return std::vector<NoteEntry>(listing.notes.begin(), listing.notes.end()); };
    // The expected columns are worked out afresh from the listing alone. The shown board has
    // measured some cards by now, so equality means that measured heights played no part in
    // sharing out the cards.
    EXPECT_EQ(model.columns(), BoardColumns::forListing(listed(), listing.today, model.size(), model.grid()));

    // Cards in reach are measured and framed; those far below are not.
    const int first = int(model.columns().cards[0][0]);
    // A card made apart from the board gives the true height at the column width, to compare with
    // the rectangle the board uses.
    const NoteCard drawn{*model.cards()[std::size_t(first)].entry, model.size(), std::nullopt, false};
    EXPECT_DOUBLE_EQ(board.cardRect(first).height(), drawn.height(model.grid().columnWidth));
    EXPECT_TRUE(model.frames().contains(model.cards()[std::size_t(first)].entry->path));
    EXPECT_LT(model.frames().size(), model.cards().size());
}

// A new sort moves the measured cards with their heights, wherever they land, and the
// others keep their estimates until they come near the screen.
TEST_F(NoteBoardTest, ANewSortKeepsEachMeasuredCardsHeight)
{
    // Heights are kept by note and not by position, as every sort gives the notes new positions.
    std::unordered_map<NotePath, double> measured;
    for (const auto& [note, frame] : model.framedCards())
        measured.emplace(note, frame.height);
    ASSERT_FALSE(measured.empty());
    // Guards against an empty success: if every measured height happened to equal its estimate,
    // the checks below could not tell a kept height from a forgotten one.
    bool differs = false;

    for (const NoteSort sort : {NoteSort{NoteSort::Key::name, NoteSort::Direction::descending},
                                NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending},
                                NoteSort{NoteSort::Key::dateEdited, NoteSort::Direction::ascending}}) {
        world.preferences.setNoteSort(sort);
        QApplication::processEvents();
        for (std::size_t position = 0; position < model.cards().size(); ++position) {
            const NotePath& note = model.cards()[position].entry->path;
            const double height = board.cardRect(int(position)).height();
            // Three cases: a card measured before this sort must have that same height; one
            // without a frame must have its estimate; one framed only now is not checked yet, but
            // is recorded after the loop.
            if (const auto found = measured.find(note); found != measured.end()) {
                EXPECT_DOUBLE_EQ(height, found->second) << note.description().toStdString();
                differs = differs || height != model.estimatedHeight(int(position));
            } else if (!model.frames().contains(note)) {
                EXPECT_DOUBLE_EQ(height, model.estimatedHeight(int(position))) << note.description().toStdString();
            }
        }
        // Adds the cards that this sort brought near the screen, so the next round checks them as
        // well. `emplace` leaves a height already recorded alone, so each card is held to its
        // first one.
        for (const auto& [note, frame] : model.framedCards())
            measured.emplace(note, frame.height);
    }
    EXPECT_TRUE(differs);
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
    // Shift toggles just as Control does and selects no range: this click takes out the second
    // note, the next one the first, and nothing is left.
    click(centreOf(c), Qt::ShiftModifier);
    click(centreOf(b), Qt::ShiftModifier);
    EXPECT_TRUE(selected().empty());

    // Selects a note again, so that the click in the gap has something to clear. The folder has to
    // stay selected when the notes are not.
    click(centreOf(b));
    // Between the first two columns, in the gap.
    const QRectF rect = board.cardRect(int(model.columns().cards[0][0]));
    click(board.viewportPoint(QPointF(rect.right() + 8, rect.center().y())));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(world.selection().folder, FolderSelection::folder(FolderPath::root()));
}

TEST_F(NoteBoardTest, ADoubleClickOpensTheNoteInTheListLayout)
{
    // Sets the board layout first; otherwise finding the list layout at the end would prove
    // nothing.
    world.library.setLayout(NotesLayout::board);
    const QPoint at = centreOf(positionOf("Note 004.md"));
    // A double click reaches a widget as a full click followed by a double-click event, so both
    // are sent in that order.
    click(at);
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
    // Ends 20 into the second column and 10 below the top of the first row, so the rectangle
    // touches the top cards of two columns and leaves the third column out.
    const QPoint end = board.viewportPoint(QPointF(b.left() + 20, a.top() + 10));
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start + QPoint(4, 4));  // not yet a marquee
    EXPECT_FALSE(model.marquee());
    mouse(QEvent::MouseMove, end);
    ASSERT_TRUE(model.marquee());
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{model.cards()[std::size_t(model.columns().cards[0][0])].entry->path,
                                                        model.cards()[std::size_t(model.columns().cards[1][0])].entry->path}));
    // Letting go ends the marquee but keeps what it selected.
    mouse(QEvent::MouseButtonRelease, end);
    EXPECT_FALSE(model.marquee());
    EXPECT_EQ(selected().size(), 2u);
}

// The answer of `press` matters as much as the focus: a key that cannot move it is left
// unaccepted, so that something else may use it. The top card of the first column has nothing
// above it or to its left.
TEST_F(NoteBoardTest, ArrowKeysAreHandledOnlyWhenTheFocusCanMove)
{
    board.setFocus();
    model.setFocusedCard(std::nullopt);
    EXPECT_FALSE(press(Qt::Key_Down));  // no focused card
    const int top = int(model.columns().cards[0][0]);
    model.setFocusedCard(model.cards()[std::size_t(top)].id());
    EXPECT_FALSE(press(Qt::Key_Up));
    EXPECT_FALSE(press(Qt::Key_Left));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(model.focusedCard(), model.cards()[std::size_t(model.columns().cards[0][1])].id());

    // Walking down the column scrolls the focused card into view.
    while (press(Qt::Key_Down)) {
    }
    // The walk stops at the first Down that is refused, which has to be at the bottom card of the
    // column, not earlier.
    const int last = int(model.columns().cards[0].back());
    EXPECT_EQ(model.focusedCard(), model.cards()[std::size_t(last)].id());
    EXPECT_GT(board.verticalScrollBar()->value(), 0);
    // Both corners are turned into viewport points after scrolling; the whole card has to be
    // visible, not just a part of it.
    const QRect shown = QRect(board.viewportPoint(board.cardRect(last).topLeft()),
                              board.viewportPoint(board.cardRect(last).bottomRight()));
    EXPECT_TRUE(board.viewport()->rect().contains(shown));
}

TEST_F(NoteBoardTest, TheKeyboardArrivingOnTheBoardFocusesACardSoTheKeysActAtOnce)
{
    // Nothing selected: the first card takes the focus with the board.
    QApplication::setActiveWindow(&board);
    // Focus is dropped first, since `setFocus` on a widget that already has it sends no focus
    // event, and it is that event which picks a card. The window is made active because `hasFocus`
    // needs it.
    board.clearFocus();
    model.setFocusedCard(std::nullopt);
    board.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(board.hasFocus());
    EXPECT_EQ(model.focusedCard(), model.cards()[0].id());
    EXPECT_TRUE(press(Qt::Key_Down));
    // The next card down the first column, which need not be the second in the listing.
    const ListRow second = model.cards()[std::size_t(model.columns().cards[0][1])].id();
    EXPECT_EQ(model.focusedCard(), second);

    // Space chooses the focused card as a click does; Ctrl+Space toggles another in.
    EXPECT_TRUE(press(Qt::Key_Space));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{*second.notePath()}));
    EXPECT_TRUE(press(Qt::Key_Up));
    // Control keeps the earlier choice, so both notes are selected; a plain Space would leave only
    // the first card's note.
    EXPECT_TRUE(press(Qt::Key_Space, Qt::ControlModifier));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{*second.notePath(), *model.cards()[0].id().notePath()}));

    // A focused card that leaves the board hands the focus on; it is never lost.
    board.clearFocus();
    // Puts the focus on a note that is not on the board, as if it had been removed while the board
    // was without the keyboard.
    model.setFocusedCard(ListRow::note(root(QStringLiteral("Gone.md"))));
    board.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(model.focusedCard(), model.cards()[0].id());

    // Return opens the focused card in the list layout.
    world.library.setLayout(NotesLayout::board);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(world.library.layout(), NotesLayout::list);
    // Opening narrows the selection from two notes to the one opened.
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{*model.cards()[0].id().notePath()}));
}

TEST_F(NoteBoardTest, TheFocusRingAndTheSelectionOutlineLookApart)
{
    QApplication::setActiveWindow(&board);
    // Two neighbours in one column take the two roles, so each look can be tested for what the
    // other must not have.
    const int first = 0;
    const int second = int(model.columns().cards[0][1]);
    model.chooseCard(*model.cards()[std::size_t(second)].id().notePath(), std::nullopt);
    board.setFocus(Qt::TabFocusReason);
    model.setFocusedCard(model.cards()[std::size_t(first)].id());
    ASSERT_TRUE(board.hasFocus());
    // One picture serves all the checks. Its pixels are addressed by viewport points, which match
    // only at a device pixel ratio of 1.
    const QImage shot = board.viewport()->grab().toImage();
    const QPalette palette = board.palette();
    // Adds up the differences of red, green and blue; a sum below 60 passes, so slight blending at
    // an edge does not fail the test. Differences of 20, 20 and 10 make 50 and count as near.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    // Reads a pixel at half the card's height, offset from its left or right edge. From the left
    // edge, -4 lies outside the card and 1 just inside.
    const auto pixel = [&](int position, double dx, double dy, bool fromLeft) {
        const QRectF rect = board.cardRect(position);
        const QPointF edge(fromLeft ? rect.left() : rect.right(), rect.center().y());
        return shot.pixelColor(board.viewportPoint(edge + QPointF(dx, dy)));
    };
    // The focused card: a ring in the text's colour outside it, apart from its edge.
    EXPECT_TRUE(near(pixel(first, -4, 0, true), palette.color(QPalette::Text))) << pixel(first, -4, 0, true).name().toStdString();
    EXPECT_FALSE(near(pixel(first, 1, 0, true), palette.color(QPalette::Highlight)));
    // The selected card: the tint inside its edge, nothing outside.
    EXPECT_TRUE(near(pixel(second, 1, 0, true), palette.color(QPalette::Highlight))) << pixel(second, 1, 0, true).name().toStdString();
    EXPECT_FALSE(near(pixel(second, -4, 0, true), palette.color(QPalette::Text)));
    // Keeps the picture for a look when a folder is named; the checks do not depend on it.
    if (const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(dir + QStringLiteral("/board-focus-and-selection.png"));
}

TEST_F(NoteBoardTest, EachCardIsAnAccessibleButtonThatOpensIt)
{
    QApplication::setActiveWindow(&board);
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&board);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->role(), QAccessible::Grouping);
    EXPECT_EQ(whole->text(QAccessible::Name), u"Notes");
    // Every card is a child, even those far below that have no frame yet, so a reader can reach
    // the whole listing.
    ASSERT_EQ(whole->childCount(), int(model.cards().size()));

    // Takes the top card of the second column, whose place on screen says nothing of its index:
    // children are numbered by position in the listing.
    const int position = int(model.columns().cards[1][0]);
    const NotePath path = *model.cards()[std::size_t(position)].id().notePath();
    QAccessibleInterface* card = whole->child(position);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isValid());
    EXPECT_EQ(card, whole->child(position));  // one element per card, kept
    EXPECT_EQ(whole->indexOfChild(card), position);
    EXPECT_EQ(card->parent(), whole);
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_EQ(card->text(QAccessible::Name), path.title());
    EXPECT_TRUE(card->text(QAccessible::Description).contains(u"Words of note"));
    EXPECT_TRUE(card->state().selectable);
    EXPECT_FALSE(card->state().selected);
    // Accessibility works in screen coordinates, so the expected rectangle goes from board to
    // viewport to screen. `childAt` below must find the card again from the middle of it.
    const QRect onScreen(board.viewport()->mapToGlobal(board.viewportPoint(board.cardRect(position).topLeft())),
                         board.cardRect(position).size().toSize());
    EXPECT_EQ(card->rect(), onScreen);
    EXPECT_EQ(whole->childAt(onScreen.center().x(), onScreen.center().y()), card);

    // The same element is asked again and not fetched anew, so its state has to be read live from
    // the model.
    model.chooseCard(path, std::nullopt);
    EXPECT_TRUE(card->state().selected);
    board.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(card->state().focused);
    EXPECT_EQ(whole->focusChild(), card);

    QAccessibleActionInterface* actions = card->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    world.library.setLayout(NotesLayout::board);
    // Pressing through the accessible action opens the note as a double click or Return does, and
    // selects it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(world.library.layout(), NotesLayout::list);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{path}));
}


// Qt hands events to listeners only while a platform bridge is active, which the offscreen
// platform never is; what a bridge asks after an event is asked here directly.
TEST_F(NoteBoardTest, TheFocusedCardIsTheBoardsFocusedElementAsItMoves)
{
    QApplication::setActiveWindow(&board);
    board.setFocus(Qt::TabFocusReason);
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&board);
    // The Tab focus has put the first card in focus, so one Down moves it to the second of the
    // column.
    ASSERT_TRUE(press(Qt::Key_Down));
    const int second = int(model.columns().cards[0][1]);
    ASSERT_NE(whole->focusChild(), nullptr);
    EXPECT_EQ(whole->focusChild(), whole->child(second));
    EXPECT_TRUE(whole->child(second)->state().focused);
    EXPECT_FALSE(whole->child(int(model.columns().cards[0][0]))->state().focused);
    // Without the keyboard on the board no card counts as focused, whatever card the model still
    // remembers.
    board.clearFocus();
    EXPECT_EQ(whole->focusChild(), nullptr);
    EXPECT_FALSE(whole->child(second)->state().focused);
}

TEST_F(NoteBoardTest, ShowingTheBoardCentresTheOneSelectedNote)
{
    board.hide();
    // The bottom card of the second column lies below the first screenful, so it can only come
    // into view by scrolling.
    const int far = int(model.columns().cards[1].back());
    const NotePath path = model.cards()[std::size_t(far)].entry->path;
    // Selected while the board is hidden, so the jump must come from showing it and not from the
    // change of selection.
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {path}));
    board.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(model.focusedCard(), ListRow::note(path));
    EXPECT_GT(board.verticalScrollBar()->value(), 0);
}

TEST_F(NoteBoardTest, AMessageLiesOverAnEmptyBoard)
{
    // In this world the folder "Work" has no notes, so choosing it empties the board.
    world.selectFolder(FolderSelection::folder(NotesWorld::folder({"Work"})));
    ASSERT_NE(board.message(), nullptr);
    EXPECT_EQ(board.message()->title(), u"No notes here yet");
    // The message covers the whole viewport, not only the room its text needs.
    EXPECT_EQ(board.message()->geometry(), board.viewport()->rect());
}

}  // namespace noteBoardTest
