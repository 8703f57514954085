/*
 * Checks the two halves of the note list against one shared library: NoteListRows turns the shown
 * listing into rows, and NoteListChoice turns chosen rows and keys into selections and requests.
 * Chosen notes are stored as the library's selection, so changes there show up in the choice as
 * well. The invitation to start today's note is no note, so its mark is held by the choice
 * instead. Requests such as rename, delete or open today end in the world's recorded actions,
 * which the tests read back.
 */
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace noteListChoiceTest {

// The choice and the rows do not know each other; both hang on the same shown listing, which is
// why the world is declared before them.
class NoteListChoiceTest : public ::testing::Test {
protected:
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
    // The first group lies in the root folder, and its numbers are ages, so Apple.md is the
    // newest. Plan.md lies in Work and adds no row while the root is shown.
    NotesWorld world{{NotesWorld::entry({}, "Apple.md", 5, "red fruit"), NotesWorld::entry({}, "Berry.md", 10),
                      NotesWorld::entry({}, "Cherry.md", 15)},
                     {NotesWorld::entry(NotesWorld::folder({"Work"}), "Plan.md", 20)}};
    NoteListChoice choice{*world.shown, world.actions};
    NoteListRows rows{*world.shown};

    static NotePath root(const QString& file) { return NotesWorld::root(file); }
    // Puts today's row at the top. As long as no note for today has been read, that row is the
    // invitation.
    void showToday() { world.preferences.setDailyFolder(FolderPath::root()); }
};

TEST_F(NoteListChoiceTest, RowsFollowTheListingWithTodaysRowFirst)
{
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.rowAt(0).id(), ListRow::note(root("Apple.md")));  // newest first

    showToday();
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.rowAt(0).id(), ListRow::start());
    // The invitation has no entry behind it, so code that reads a row's entry must check for it
    // first.
    EXPECT_FALSE(rows.rowAt(0).entry);
    // Today's row pushes the notes down by one: Cherry.md moves from row 2 to row 3.
    EXPECT_EQ(rows.rowOf(ListRow::note(root("Cherry.md"))), 3);
}

TEST_F(NoteListChoiceTest, AtMidnightTodaysRowMovesOnToTheNewDay)
{
    showToday();
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, NotesWorld::todaysFile(), 30)));
    ASSERT_TRUE(rows.rowAt(0).isToday);
    // Today's note takes the place of the invitation and is not listed a second time below, so the
    // count is three plain notes and one row for today.
    ASSERT_EQ(rows.rowCount(), 4);

    // Changing the time is not enough by itself here: the tick that follows lets the listing
    // notice that the day is over.
    world.current = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1), QTimeZone::utc());
    world.clock.tick();

    // No note exists for the new day, so the top row is the invitation again. With it, the three
    // notes and yesterday's note there are five rows.
    EXPECT_EQ(rows.rowAt(0).id(), ListRow::start());
    EXPECT_EQ(rows.rowOf(ListRow::note(root(NotesWorld::todaysFile()))), 4);  // yesterday's note, now a plain row, the oldest
    EXPECT_EQ(rows.rowCount(), 5);
}

// The note keeps its age of 10 and so its place in row 1, and a dataChanged for that row is
// enough. A reset would make an attached view drop its state, such as the scroll position and
// current row.
TEST_F(NoteListChoiceTest, ASavedNoteRepaintsItsRowWithoutResettingTheRows)
{
    int resets = 0;
    std::vector<int> changed;
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&rows, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) { changed = {first.row(), last.row()}; });

    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, "Berry.md", 10, "now with text")));

    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changed, (std::vector<int>{1, 1}));
    EXPECT_EQ(rows.rowAt(1).entry->preview.excerpt(), u"now with text");
}

TEST_F(NoteListChoiceTest, ChoosingRowsSelectsTheirNotesInTheLibrary)
{
    choice.choose({ListRow::note(root("Apple.md")), ListRow::note(root("Cherry.md"))});
    EXPECT_EQ(world.selection().notes, (std::unordered_set<NotePath>{root("Apple.md"), root("Cherry.md")}));
    EXPECT_EQ(world.selection().folder, FolderSelection::folder(FolderPath::root()));

    // The other way round: what the library selects is what the list shows.
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {root("Berry.md")}));
    // The choice reads its rows from the library's selection, so a selection made elsewhere
    // replaces Apple and Cherry without a call to choose.
    EXPECT_EQ(choice.selectedRows(), (std::unordered_set<ListRow>{ListRow::note(root("Berry.md"))}));
}

TEST_F(NoteListChoiceTest, TheInvitationIsMarkedWhileItIsTheOnlyChosenRow)
{
    showToday();
    int told = 0;
    QObject::connect(&choice, &NoteListChoice::selectedRowsChanged, [&] { ++told; });

    choice.choose({ListRow::start()});
    EXPECT_TRUE(choice.startIsMarked());
    // At least one signal is required, not exactly one, so the choice is free to report a change
    // more than once.
    EXPECT_GE(told, 1);
    EXPECT_EQ(choice.selectedRows(), (std::unordered_set<ListRow>{ListRow::start()}));
    // Marking the invitation leaves the library without selected notes; the mark is the only sign
    // that the row is chosen.
    EXPECT_TRUE(world.selection().notes.empty());

    choice.choose({ListRow::note(root("Apple.md"))});
    EXPECT_FALSE(choice.startIsMarked());
}

TEST_F(NoteListChoiceTest, ReturnOnTheInvitationOpensTodaysNote)
{
    showToday();
    choice.choose({ListRow::start()});

    EXPECT_TRUE(choice.pressReturn(NotesWorld::fixedNow()));
    // The time given to pressReturn is passed on unchanged to the action.
    EXPECT_EQ(world.actions.todayOpened, (std::vector<QDateTime>{NotesWorld::fixedNow()}));
    EXPECT_FALSE(choice.startIsMarked());
    EXPECT_TRUE(world.actions.renamed.empty());
}

// Return renames when exactly one note is selected, that note is not in the trash, and the actions
// allow organizing at the moment. Otherwise it returns false and requests nothing.
TEST_F(NoteListChoiceTest, ReturnRenamesTheOneOrganizableSelectedNote)
{
    struct Case {
        const char* what;
        std::unordered_set<NotePath> selected;
        FolderSelection folder;
        bool organizable;
        bool handled;
    };
    // The trash is read first, so that the library knows Old.md when a case selects it.
    world.library.apply(LibraryEvent::trashRead(
        TrashContents{{}, {NotesWorld::entry(NotesWorld::folder({".trash"}), "Old.md", 30)}}));
    const NotePath trashed(NotesWorld::folder({".trash"}), QStringLiteral("Old.md"));
    const std::vector<Case> cases = {
        {"one note", {root("Apple.md")}, FolderSelection::folder(FolderPath::root()), true, true},
        {"two notes", {root("Apple.md"), root("Berry.md")}, FolderSelection::folder(FolderPath::root()), true, false},
        {"no note", {}, FolderSelection::folder(FolderPath::root()), true, false},
        {"a trashed note", {trashed}, FolderSelection::trash(), true, false},
        {"while a write runs", {root("Apple.md")}, FolderSelection::folder(FolderPath::root()), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is shared by the cases, so requests recorded by an earlier one are cleared
        // before counting.
        world.actions.renamed.clear();
        world.actions.organizable = c.organizable;
        world.library.select(Selection(c.folder, c.selected));
        // Makes sure the selection really took hold. Without this, the trashed note's case could
        // pass merely because nothing was selected.
        ASSERT_EQ(world.selection().notes, c.selected);
        EXPECT_EQ(choice.pressReturn(NotesWorld::fixedNow()), c.handled);
        EXPECT_EQ(world.actions.renamed.size(), c.handled ? 1u : 0u);
    }
}

TEST_F(NoteListChoiceTest, DeleteHandsTheSelectedNotesOverInPathOrder)
{
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()),
                                   {root("Cherry.md"), root("Apple.md"), root("Berry.md")}));
    choice.deleteSelected();
    // Three notes make one request with three paths, not three requests. The paths are sorted,
    // since the set they come from has no order of its own.
    ASSERT_EQ(world.actions.deleted.size(), 1u);
    EXPECT_EQ(world.actions.deleted[0], (std::vector<NotePath>{root("Apple.md"), root("Berry.md"), root("Cherry.md")}));

    world.library.select(Selection(FolderSelection::folder(FolderPath::root())));
    choice.deleteSelected();
    EXPECT_EQ(world.actions.deleted.size(), 1u);  // nothing selected, nothing asked
}

TEST_F(NoteListChoiceTest, DraggingCarriesEverySelectedNoteInPathOrder)
{
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()),
                                   {root("Cherry.md"), root("Apple.md"), root("Berry.md")}));
    const std::vector<ProjectItem> items = choice.dragItems();
    // Items are compared in order: Apple, Berry, Cherry by path, although the selection was given
    // as Cherry, Apple, Berry.
    EXPECT_EQ(items, (std::vector<ProjectItem>{ProjectItem::note(root("Apple.md")), ProjectItem::note(root("Berry.md")),
                                               ProjectItem::note(root("Cherry.md"))}));

}

TEST_F(NoteListChoiceTest, TheMenuActsOnNotesOnly)
{
    // The invitation has no note path, so it is dropped from the menu's notes: alone it gives an
    // empty list, and next to Berry.md it leaves just Berry.md.
    EXPECT_TRUE(NoteListChoice::menuNotes({ListRow::start()}).empty());
    EXPECT_EQ(NoteListChoice::menuNotes({ListRow::start(), ListRow::note(root("Berry.md"))}),
              (std::vector<NotePath>{root("Berry.md")}));
}

TEST_F(NoteListChoiceTest, PlacesShowWhereTrashedNotesCameFromAndWhereSearchHitsLie)
{
    EXPECT_FALSE(world.shown->showsPlaces());
    EXPECT_EQ(world.shown->place(root("Apple.md")), std::nullopt);

    const NotePath fromIdeas(NotesWorld::folder({".trash", "Ideas"}), QStringLiteral("Idea.md"));
    const NotePath fromRoot(NotesWorld::folder({".trash"}), QStringLiteral("Loose.md"));
    // A trashed note's place is its folder without the leading .trash, so .trash/Ideas gives
    // Ideas. Directly in .trash nothing is left, and the root's name, Notes, is used.
    EXPECT_EQ(world.shown->place(fromIdeas), u"Ideas");
    EXPECT_EQ(world.shown->place(fromRoot), u"Notes");

    world.search.setText(QStringLiteral("plan"));
    EXPECT_TRUE(world.shown->showsPlaces());
    EXPECT_EQ(world.shown->place(NotePath(NotesWorld::folder({"Work"}), QStringLiteral("Plan.md"))), u"Work");
    // With a search running, a note in the root has a place too, where the plain folder gave none
    // above. Apple.md gets one although neither its name nor its text contains the search text.
    EXPECT_EQ(world.shown->place(root("Apple.md")), u"Notes");
}

}  // namespace noteListChoiceTest
