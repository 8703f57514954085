/*
 * Drives a NoteBoardModel over a small in-memory library of five notes and checks what the board
 * shows and what its gestures do. A click, a key press or a marquee goes into the board, which
 * keeps the focused card and the marquee itself, while the selection and the layout are read back
 * from the library. Preferences and library events go in through the world, and the board's cards
 * follow them. Focus and selection are separate state, so many tests check that changing one
 * leaves the other alone.
 */
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace noteBoardModelTest {

// Points at the static function, so that the tests can write root("A.md") with a plain literal
// that converts to the function's parameter type.
constexpr auto root = &NotesWorld::root;

class NoteBoardModelTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the application exists before the world,
    // and the world before the board, which takes the world's shown listing and actions in its
    // constructor.
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
    // The number is the note's age, so a smaller one lies earlier in a newest-first listing: A.md
    // comes first and E.md last.
    NotesWorld world{{NotesWorld::entry({}, "A.md", 1, "short"), NotesWorld::entry({}, "B.md", 2, "short"),
                      NotesWorld::entry({}, "C.md", 3, "short"), NotesWorld::entry({}, "D.md", 4, "short"),
                      NotesWorld::entry({}, "E.md", 5, "short")}};
    NoteBoardModel board{*world.shown, world.actions};

    // Returns a copy of the set, so each call gives the library's selection at that moment.
    std::unordered_set<NotePath> selected() const { return world.selection().notes; }
};

// With 48 points of margins in all and 16 between columns, a width of 464 leaves 464 - 48 - 16 =
// 400, just two columns of 200. One point less fits a single column of 463 - 48 = 415. At 30000
// the count stops at 100 although more would fit, and each column gets (30000 - 48 - 99 * 16) /
// 100 = 283.68. A width of 0 still gives one column, with no width.
TEST_F(NoteBoardModelTest, TheGridFitsColumnsOfAtLeast200PointsBetweenTheMargins)
{
    struct Case {
        double width;
        std::int64_t columns;
        double columnWidth;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{464, 2, 200}, Case{463, 1, 415}, Case{480, 2, 208},
                          Case{30000, 100, 283.68}}) {
        SCOPED_TRACE(c.width);
        board.setBoardWidth(c.width);
        EXPECT_EQ(board.grid().columns, c.columns);
        // The widths come from a division, and 283.68 has no exact binary form, so they are
        // compared with a tolerance.
        EXPECT_NEAR(board.grid().columnWidth, c.columnWidth, 1e-9);
        // Empty columns are kept in the layout: with five cards and 100 columns, at least 95 of
        // them hold nothing.
        EXPECT_EQ(std::int64_t(board.columns().cards.size()), c.columns);
    }
}

TEST_F(NoteBoardModelTest, ColumnsComeFromTheEstimatesWithTodaysCardFirst)
{
    // Setting the daily folder while no note for today exists adds the start card, which makes six
    // cards out of five notes.
    world.preferences.setDailyFolder(FolderPath::root());
    board.setBoardWidth(700);  // three columns
    ASSERT_EQ(board.grid().columns, 3);
    ASSERT_EQ(board.cards().size(), 6u);
    EXPECT_TRUE(board.cards()[0].isStart());
    // The columns hold positions in cards(), so 0 here is the start card at the top of the first
    // column.
    EXPECT_EQ(board.columns().cards[0].front(), 0);
    const ShownListing& listing = world.shown->listing();
    const auto listed = [&] { return std::vector<NoteEntry>(listing.notes.begin(), listing.notes.end()); };
    // The expected layout is computed afresh from the listing, its day, the board's size and its
    // grid. The board must therefore agree with forListing for the same input, whatever it did
    // before.
    EXPECT_EQ(board.columns(), BoardColumns::forListing(listed(), listing.today, board.size(), board.grid()));
}

TEST_F(NoteBoardModelTest, APlainClickChoosesOneNoteAndFocusesIt)
{
    board.chooseCard(root("B.md"), std::nullopt);
    board.chooseCard(root("C.md"), std::nullopt);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("C.md")}));
    EXPECT_EQ(board.focusedCard(), ListRow::note(root("C.md")));
}

TEST_F(NoteBoardModelTest, CtrlAndShiftClicksToggleWithoutMovingTheFocus)
{
    board.chooseCard(root("A.md"), std::nullopt);
    board.toggleCard(root("C.md"), std::nullopt);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("A.md"), root("C.md")}));
    EXPECT_EQ(board.focusedCard(), ListRow::note(root("A.md")));

    // Toggling works on the library's set: A and C are both in it, so each toggle takes one out
    // until the set is empty.
    board.toggleCard(root("A.md"), std::nullopt);
    board.toggleCard(root("C.md"), std::nullopt);
    EXPECT_TRUE(selected().empty());  // toggling the only selected card leaves none
}

TEST_F(NoteBoardModelTest, OpeningACardSelectsItInTheListLayout)
{
    // The layout starts as the board, so that the change to the list can be seen. Opening D also
    // replaces the earlier choice of A rather than adding to it.
    world.library.setLayout(NotesLayout::board);
    board.chooseCard(root("A.md"), std::nullopt);
    board.openCard(root("D.md"), std::nullopt);
    EXPECT_EQ(world.library.layout(), NotesLayout::list);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("D.md")}));
}

TEST_F(NoteBoardModelTest, AClickBesideTheCardsKeepsTheFolderAndDeselects)
{
    // Work is visited before the root, so the last check tells keeping the current folder apart
    // from going back to an earlier one.
    world.selectFolder(FolderSelection::folder(NotesWorld::folder({"Work"})));
    world.selectFolder(FolderSelection::folder(FolderPath::root()));
    board.chooseCard(root("A.md"), std::nullopt);
    board.clearSelection();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(world.selection().folder, FolderSelection::folder(FolderPath::root()));
}

TEST_F(NoteBoardModelTest, TodaysNoteCardOffersItselfAsThePinnedNote)
{
    world.preferences.setDailyFolder(FolderPath::root());
    // Once a note with today's file name is read, the card at position 0 stands for that note
    // instead of the invitation to start it.
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, NotesWorld::todaysFile(), 0)));
    ASSERT_TRUE(board.cards()[0].isToday);
    const NotePath today = root(NotesWorld::todaysFile());
    EXPECT_EQ(board.pinnedFor(0), today);
    EXPECT_EQ(board.pinnedFor(1), std::nullopt);
    // The pinned note travels with the click: what pinnedFor gives for the card is passed to
    // chooseCard and ends up in the library's selection.
    board.chooseCard(today, board.pinnedFor(0));
    EXPECT_EQ(world.selection().pinned, today);
}

TEST_F(NoteBoardModelTest, TheMarqueeSelectsOnlyLoadedCardsItReallyOverlaps)
{
    // E starts out selected and has no frame, so the empty selection after the first marquee shows
    // that a marquee replaces the selection instead of extending it.
    board.chooseCard(root("E.md"), std::nullopt);
    // A and B are laid out, one above the other; C is too far away to be loaded.
    board.setFrames({{root("A.md"), {0, 0, 200, 100}}, {root("B.md"), {0, 116, 200, 100}}});

    // Touching edges do not count as overlap. A ends at y = 100 and B starts at 116, so a marquee
    // from 100 to 116 has no area in common with either; one point more, to 117, takes in B.
    board.selectInMarquee(10, 100, 50, 116);  // from A's bottom edge to B's top edge
    EXPECT_TRUE(selected().empty());
    ASSERT_TRUE(board.marquee());
    EXPECT_EQ(*board.marquee(), (BoardGrid::Frame{10, 100, 40, 16}));

    board.selectInMarquee(10, 100, 50, 117);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("B.md")}));

    // The corners may come in either order: (190, 2000) to (10, 50) covers x from 10 to 190 and y
    // from 50 to 2000, which overlaps both A and B.
    board.selectInMarquee(190, 2000, 10, 50);  // drawn upwards, over C's unloaded place too
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("A.md"), root("B.md")}));

    // Ending the marquee removes its rectangle but leaves the notes it selected.
    board.endMarquee();
    EXPECT_FALSE(board.marquee());
    EXPECT_EQ(selected().size(), 2u);
}

TEST_F(NoteBoardModelTest, ArrowKeysMoveTheFocusAndAreLeftAloneAtTheEdges)
{
    board.setBoardWidth(464);  // two columns
    EXPECT_EQ(board.moveFocus(BoardMove::down), std::nullopt);  // nothing focused yet

    const auto& first = board.columns().cards[0];
    // Guards the use of first[1] below, the card that a move down must reach.
    ASSERT_GE(first.size(), 2u);
    // Starts on the top card of the leftmost column, where up and left have no target. Both return
    // nothing there, whereas a move that succeeds returns the position of the newly focused card.
    board.setFocusedCard(board.cards()[std::size_t(first[0])].id());
    EXPECT_EQ(board.moveFocus(BoardMove::up), std::nullopt);
    EXPECT_EQ(board.moveFocus(BoardMove::left), std::nullopt);
    EXPECT_EQ(board.moveFocus(BoardMove::down), first[1]);
    EXPECT_EQ(board.focusedCard(), board.cards()[std::size_t(first[1])].id());
    const std::optional<int> right = board.moveFocus(BoardMove::right);
    ASSERT_TRUE(right);
    // Which card of the second column is reached depends on the estimated heights, so the test
    // asks only that it lies in that column.
    EXPECT_NE(std::find(board.columns().cards[1].begin(), board.columns().cards[1].end(), *right),
              board.columns().cards[1].end());
    EXPECT_TRUE(selected().empty());  // the selection does not follow the focus
}

TEST_F(NoteBoardModelTest, ReturnOpensTheFocusedCard)
{
    world.preferences.setDailyFolder(FolderPath::root());
    // The start card is already on the board here, but without a focused card Return is not
    // handled.
    EXPECT_FALSE(board.pressReturn(NotesWorld::fixedNow()));

    board.setFocusedCard(ListRow::start());
    EXPECT_TRUE(board.pressReturn(NotesWorld::fixedNow()));
    // Return on the start card asks the actions to open today's note; on a note's card it opens
    // that note in the list layout.
    EXPECT_EQ(world.actions.todayOpened.size(), 1u);

    world.library.setLayout(NotesLayout::board);
    board.setFocusedCard(ListRow::note(root("C.md")));
    EXPECT_TRUE(board.pressReturn(NotesWorld::fixedNow()));
    EXPECT_EQ(world.library.layout(), NotesLayout::list);
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("C.md")}));
}

// A focused card that is still on the board wins over the selection. Failing that, a single
// selected note gives its card, and anything else leads to the first card. takeFocus returns the
// position of the card it settles on.
TEST_F(NoteBoardModelTest, TheFocusArrivesOnACardWhateverIsSelected)
{
    struct Case {
        const char* what;
        std::optional<ListRow> focusedBefore;
        std::unordered_set<NotePath> selected;
        std::optional<ListRow> focused;  // none: the first card
    };
    const Case cases[] = {
        {"nothing selected: the first card", std::nullopt, {}, std::nullopt},
        {"one note selected: its card", std::nullopt, {root("C.md")}, ListRow::note(root("C.md"))},
        {"several selected: the first card", std::nullopt, {root("C.md"), root("B.md")}, std::nullopt},
        {"a card focused before keeps it", ListRow::note(root("B.md")), {root("C.md")}, ListRow::note(root("B.md"))},
        {"a card that left hands it on", ListRow::note(root("Gone.md")), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one board, so both the selection and the previous focus are set anew
        // each time, and nothing carries over from the case before.
        world.library.select(Selection(FolderSelection::folder(FolderPath::root()), c.selected));
        board.setFocusedCard(c.focusedBefore);
        const std::optional<int> position = board.takeFocus();
        // The first card is looked up at run time, so the table need not name it.
        const ListRow focused = c.focused.value_or(board.cards().front().id());
        EXPECT_EQ(board.focusedCard(), focused);
        EXPECT_EQ(position, board.positionOf(focused));
        EXPECT_EQ(selected(), c.selected);  // the focus never selects
    }
}

// The flag chooses between the two actions: false makes the focused note the whole selection, true
// toggles it within the selection. With B selected and D focused, true gives B and D, and true
// again gives B.
TEST_F(NoteBoardModelTest, SpaceChoosesOrTogglesTheFocusedCard)
{
    EXPECT_FALSE(board.pressSpace(false));  // no focused card
    board.setFocusedCard(ListRow::note(root("B.md")));
    EXPECT_TRUE(board.pressSpace(false));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("B.md")}));
    board.setFocusedCard(ListRow::note(root("D.md")));
    EXPECT_TRUE(board.pressSpace(true));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("B.md"), root("D.md")}));
    EXPECT_TRUE(board.pressSpace(true));
    EXPECT_EQ(selected(), (std::unordered_set<NotePath>{root("B.md")}));

    world.preferences.setDailyFolder(FolderPath::root());
    board.setFocusedCard(ListRow::start());
    EXPECT_FALSE(board.pressSpace(false));  // the invitation is never selected
    EXPECT_TRUE(world.actions.todayOpened.empty());
}

TEST_F(NoteBoardModelTest, ShowingTheBoardFocusesTheOneSelectedNote)
{
    EXPECT_EQ(board.revealSelection(), std::nullopt);
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {root("D.md"), root("A.md")}));
    // Two selected notes name no single card to reveal, so the answer is the same as for an empty
    // selection.
    EXPECT_EQ(board.revealSelection(), std::nullopt);
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {root("D.md")}));
    EXPECT_EQ(board.revealSelection(), board.positionOf(ListRow::note(root("D.md"))));
    EXPECT_EQ(board.focusedCard(), ListRow::note(root("D.md")));
}

// A card within the selection stands for all selected notes, while a card outside it stands for
// itself alone, and the selection does not join in. The context menu follows the same rule as the
// drag.
TEST_F(NoteBoardModelTest, DraggingASelectedCardTakesTheWholeSelection)
{
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {root("D.md"), root("B.md")}));
    // The selection is an unordered set, so B before D has to come from the board; comparing
    // vectors checks that order too.
    EXPECT_EQ(board.dragItems(root("D.md")),
              (std::vector<ProjectItem>{ProjectItem::note(root("B.md")), ProjectItem::note(root("D.md"))}));
    EXPECT_EQ(board.dragItems(root("A.md")), (std::vector<ProjectItem>{ProjectItem::note(root("A.md"))}));
    EXPECT_EQ(board.menuNotes(root("B.md")), (std::vector<NotePath>{root("B.md"), root("D.md")}));
    EXPECT_EQ(board.menuNotes(root("E.md")), (std::vector<NotePath>{root("E.md")}));
}

}  // namespace noteBoardModelTest
