/*
 * Drives a real, shown note list with synthetic keys and clicks and with library events, then
 * checks the selection, the rows and the requested actions. Control runs both ways: input on the
 * list changes the library's selection and reaches the recorded actions through the choice object,
 * while events applied to the library change the rows and the selection the list shows. Layout and
 * scrolling can be deferred, so tests that look at geometry run the event loop first. Further
 * groups cover rows arriving in bulk, messages shown instead of rows, and file names that need a
 * notice or special display.
 */
#include "app/views/browsing-views/NoteList.h"
#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/views/browsing-views/NoteRowDelegate.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <set>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace noteListTest {

constexpr auto root = &NotesWorld::root;

class NoteListTest : public ::testing::Test {
protected:
    // Declaration order matters here: the application must exist before the list widget is built,
    // and the list and the choice take references to the world declared above them. Destruction
    // runs in reverse, so the list goes first.
    QApplication& app = pennwick::testing::application<QApplication>();
    // The number is an age, larger being older, and the list starts with the newest note. Apple,
    // Berry and Cherry at 5, 10 and 15 therefore begin as rows 0, 1 and 2.
    NotesWorld world{{NotesWorld::entry({}, "Apple.md", 5, "red fruit", NoteColor::red),
                      NotesWorld::entry({}, "Berry.md", 10, "small"), NotesWorld::entry({}, "Cherry.md", 15)}};
    NoteListChoice choice{*world.shown, world.actions};
    NoteList list{*world.shown, choice};

    // The list has to be shown and laid out before a test starts, because click finds its target
    // through the row's rectangle.
    void SetUp() override
    {
        list.resize(300, 400);
        list.show();
        QApplication::processEvents();
    }
    // The result is dereferenced unchecked, so the file must be among the rows when this is
    // called.
    int rowOf(const QString& file) const { return *list.rows().rowOf(ListRow::note(root(file))); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&list, &event);
    }
    // Item views receive mouse input through their viewport, so both events go there, in viewport
    // coordinates. The release reports no buttons held, since the left one is already up by then.
    // sendEvent delivers at once, so the effects can be checked on return.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = list.visualRect(list.rows().index(row)).center();
        const QPointF global = list.viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(list.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(list.viewport(), &release);
    }
};

TEST_F(NoteListTest, TheSelectionStaysInStepWithTheLibrary)
{
    click(rowOf("Berry.md"));
    EXPECT_EQ(world.selection().notes, (std::unordered_set<NotePath>{root("Berry.md")}));
    click(rowOf("Cherry.md"), Qt::ControlModifier);
    EXPECT_EQ(world.selection().notes, (std::unordered_set<NotePath>{root("Berry.md"), root("Cherry.md")}));

    // Now the other direction: the library's selection is set directly, and the list must replace
    // its two selected rows with the one for Apple.
    world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {root("Apple.md")}));
    const QModelIndexList shown = list.selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].row(), rowOf("Apple.md"));

    // A note the library drops (it is gone) leaves the list's selection too.
    world.library.apply(LibraryEvent::noteGone(root("Apple.md")));
    EXPECT_TRUE(list.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(world.selection().notes.empty());
}

TEST_F(NoteListTest, SelectedNotesStaySelectedAsChangedNotesMoveAroundThem)
{
    click(rowOf("Cherry.md"));
    click(rowOf("Berry.md"), Qt::ControlModifier);
    const std::unordered_set<NotePath> chosen{root("Berry.md"), root("Cherry.md")};
    // A model reset would clear the view's selection, so the count must stay at zero for the rows
    // to have been moved, inserted and removed one by one.
    int resets = 0;
    QObject::connect(&list.rows(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    const auto selectedRows = [&] {
        std::set<int> rows;
        for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
            rows.insert(index.row());
        return rows;
    };

    // The oldest note is saved and goes to the top, past both; then a new note comes in
    // above them and an unselected one leaves.
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, "Cherry.md", 1, "saved")));
    EXPECT_EQ(rowOf("Cherry.md"), 0);
    // Cherry's age falls from 15 to 1, so the order becomes Cherry, Apple, Berry and the selected
    // rows are 0 and 2.
    EXPECT_EQ(selectedRows(), (std::set<int>{rowOf("Berry.md"), rowOf("Cherry.md")}));
    world.library.apply(LibraryEvent::noteRead(NotesWorld::entry({}, "Date.md", 0)));
    world.library.apply(LibraryEvent::noteGone(root("Apple.md")));

    EXPECT_EQ(resets, 0);
    EXPECT_EQ(list.rows().rowCount(), 3);
    // Date, at age 0, goes above Cherry, and Apple's leaving closes the gap above Berry. The order
    // is now Date, Cherry, Berry, so the same two notes are selected at rows 1 and 2.
    EXPECT_EQ(selectedRows(), (std::set<int>{rowOf("Berry.md"), rowOf("Cherry.md")}));
    EXPECT_EQ(world.selection().notes, chosen);
}

// Notes coming in above what the user looks at (a project's folders read as it opens)
// leave it where it stood: a scrolled list keeps its top row at its place, and a list
// at its top keeps its one chosen note in sight.
// Sixty notes by name in a list 400 high, shown: more rows than it shows.
struct FullList {
    NotesWorld world{sixtyNotes()};
    NoteListChoice choice{*world.shown, world.actions};
    NoteList list{*world.shown, choice};

    FullList()
    {
        // Sorting by name lets a test choose where new notes land through their prefix alone,
        // whatever their ages.
        world.preferences.setNoteSort(NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending});
        list.resize(300, 400);
        list.show();
        QApplication::processEvents();
    }
    static std::vector<NoteEntry> sixtyNotes()
    {
        std::vector<NoteEntry> notes;
        // Numbers are padded to two digits, giving Note 00 to Note 59, so that name order and
        // number order agree.
        for (int n = 0; n < 60; ++n)
            notes.push_back(NotesWorld::entry({}, QStringLiteral("Note %1.md").arg(n, 2, 10, QChar(u'0')), n));
        return notes;
    }
};

TEST(NoteListArrivals, KeepWhatTheUserLooksAtInPlace)
{
    pennwick::testing::application<QApplication>();
    // Builds forty notes with a common prefix, such as A 00 to A 39, and wraps them in one batch
    // so that the library gets them as a single event.
    const auto coming = [](const QString& prefix) {
        std::vector<LibraryEvent> events;
        for (int n = 0; n < 40; ++n)
            events.push_back(LibraryEvent::noteRead(
                NotesWorld::entry({}, prefix + QStringLiteral(" %1.md").arg(n, 2, 10, QChar(u'0')), 100 + n)));
        return LibraryEvent::batch(std::move(events));
    };
    for (const bool scrolled : {true, false}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "at the top");
        FullList full;
        NotesWorld& world = full.world;
        NoteList& list = full.list;
        int layouts = 0;
        // New rows should reach the view as insertions; a layoutChanged signal would mean the
        // model had rearranged itself as a whole.
        QObject::connect(&list.rows(), &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
        if (scrolled) {
            // Halfway down there are rows both above and below the visible ones, so arrivals on
            // either side can be tried.
            list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
            QApplication::processEvents();
            const QModelIndex top = list.indexAt(QPoint(0, 0));
            // The row is remembered by its id, because its number changes once forty notes are
            // inserted above it. Its y is kept as well, and may be negative when the row is partly
            // scrolled out.
            const ListRow row = list.rows().rowAt(top.row()).id();
            const int y = list.visualRect(top).top();
            // Above the top row and among the rows below it.
            world.library.apply(coming(QStringLiteral("A")));
            world.library.apply(coming(QStringLiteral("Note 3")));
            QApplication::processEvents();
            const QModelIndex now = list.indexAt(QPoint(0, 0));
            EXPECT_EQ(list.rows().rowAt(now.row()).id(), row);
            EXPECT_EQ(list.visualRect(now).top(), y);
        } else {
            const NotePath chosen = NotesWorld::root(QStringLiteral("Note 02.md"));
            world.library.selectNote(chosen, std::nullopt);
            QApplication::processEvents();
            // Note 02 is near enough to the top that selecting it must not scroll; otherwise the
            // case would not start from a list at its top.
            ASSERT_EQ(list.verticalScrollBar()->value(), 0);
            world.library.apply(coming(QStringLiteral("A")));
            QApplication::processEvents();
            const std::optional<int> row = list.rows().rowOf(ListRow::note(chosen));
            ASSERT_TRUE(row);
            // The forty arrivals push the chosen note from row 2 to row 42, so the list has to
            // scroll to keep it wholly inside the viewport.
            EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(list.rows().index(*row))));
            EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
        }
        EXPECT_EQ(layouts, 0);
        EXPECT_EQ(list.rows().rowCount(), 60 + (scrolled ? 80 : 40));
    }
}

// Rows arriving turn after turn below a full list are laid out once a frame at most: the
// rows in sight stay the model's meanwhile, and once the rows stop coming the view holds
// every one of them, the last reached by scrolling to the end.
TEST(NoteListArrivals, ComingManyTurnsEndWithEveryRowLaidOut)
{
    pennwick::testing::application<QApplication>();
    FullList full;
    NotesWorld& world = full.world;
    NoteList& list = full.list;
    for (int turn = 0; turn < 30; ++turn) {
        std::vector<LibraryEvent> events;
        // Each turn adds forty distinct names, from Note 10 00 to Note 49 00 in the first and the
        // same with 01 in the second. They sort after Note 00, which therefore stays row 0
        // throughout.
        for (int n = 0; n < 40; ++n)
            events.push_back(LibraryEvent::noteRead(NotesWorld::entry(
                {}, QStringLiteral("Note %1 %2.md").arg(n + 10).arg(turn, 2, 10, QChar(u'0')), 100 + n)));
        world.library.apply(LibraryEvent::batch(std::move(events)));
        QApplication::processEvents();
        const QModelIndex top = list.indexAt(QPoint(4, 4));
        ASSERT_TRUE(top.isValid());
        // Nothing arrives above the first row, so the row found at the top of the viewport must
        // still be the model's first, even while layout is pending.
        EXPECT_EQ(list.rows().rowAt(top.row()).id(), list.rows().rowAt(0).id());
        const QModelIndex below = list.indexAt(QPoint(4, list.viewport()->height() - 4));
        ASSERT_TRUE(below.isValid());
        // The index found by position must have the same rectangle as one made afresh from its row
        // number, here near the bottom edge where new rows could disturb the view.
        EXPECT_EQ(list.visualRect(below), list.visualRect(list.rows().index(below.row())));
    }
    const int rows = list.rows().rowCount();
    ASSERT_EQ(rows, 60 + 30 * 40);
    QElapsedTimer waited;
    waited.start();
    // Deferred layout needs both time and a running event loop, so events are pumped for at least
    // 300 milliseconds instead of sleeping. Each call is limited to 20 milliseconds so that the
    // elapsed time is checked often.
    while (waited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    list.scrollToBottom();
    QApplication::processEvents();
    const QRect last = list.visualRect(list.rows().index(rows - 1));
    ASSERT_TRUE(last.isValid());
    EXPECT_TRUE(list.viewport()->rect().contains(last));
    // Looking up the row at the centre of that rectangle closes the circle: position, view and
    // model must agree on row 1259, the last of 1260.
    EXPECT_EQ(list.rows().rowAt(list.indexAt(last.center()).row()).id(), list.rows().rowAt(rows - 1).id());
}

TEST_F(NoteListTest, ReturnOnTheInvitationOpensTodaysNote)
{
    world.preferences.setDailyFolder(FolderPath::root());
    // With a daily folder set, row 0 becomes the invitation, which is recognised by having no note
    // entry.
    ASSERT_FALSE(list.rows().rowAt(0).entry);
    list.setFocus();
    list.setCurrentIndex(list.rows().index(0));
    // Making the invitation current only marks it. Return then opens the note and takes the mark
    // away again.
    EXPECT_TRUE(choice.startIsMarked());
    press(Qt::Key_Return);
    EXPECT_EQ(world.actions.todayOpened.size(), 1u);
    EXPECT_FALSE(choice.startIsMarked());
}

TEST_F(NoteListTest, AClickOnTheInvitationOpensTodaysNoteAtOnce)
{
    world.preferences.setDailyFolder(FolderPath::root());
    click(0);
    EXPECT_EQ(world.actions.todayOpened.size(), 1u);
}

TEST_F(NoteListTest, ReturnAsksToRenameTheSelectedNote)
{
    click(rowOf("Cherry.md"));
    press(Qt::Key_Return);
    EXPECT_EQ(world.actions.renamed, (std::vector<NotePath>{root("Cherry.md")}));

    // Shift extends the range from Cherry up to Apple and takes in Berry between them. Return
    // renames only a single selected note, so the count stays at 1.
    click(rowOf("Apple.md"), Qt::ShiftModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(world.actions.renamed.size(), 1u);  // two selected: nothing to rename
}

TEST_F(NoteListTest, DeleteTrashesTheSelectedNotesInPathOrder)
{
    // The notes are clicked in reverse of path order, so the expected list shows that deletion
    // sorts them. Both must come in one request, not one each.
    click(rowOf("Cherry.md"));
    click(rowOf("Apple.md"), Qt::ControlModifier);
    press(Qt::Key_Delete);
    ASSERT_EQ(world.actions.deleted.size(), 1u);
    EXPECT_EQ(world.actions.deleted[0], (std::vector<NotePath>{root("Apple.md"), root("Cherry.md")}));
}

TEST_F(NoteListTest, DraggingOneOfThreeSelectedRowsDragsAllThree)
{
    click(rowOf("Apple.md"));
    click(rowOf("Cherry.md"), Qt::ShiftModifier);
    ASSERT_EQ(world.selection().notes.size(), 3u);
    // The drag is made from the whole selection, and its items come in path order although the
    // selection itself is an unordered set.
    EXPECT_EQ(choice.dragItems(), (std::vector<ProjectItem>{ProjectItem::note(root("Apple.md")),
                                                            ProjectItem::note(root("Berry.md")),
                                                            ProjectItem::note(root("Cherry.md"))}));
    EXPECT_EQ(list.dragDropMode(), QAbstractItemView::DragOnly);  // it takes no drops
}

TEST_F(NoteListTest, APaintOfTheListReadsTheClockOnceForAllItsRows)
{
    int reads = 0;
    // The counting clock goes in after the list was first shown, so paints made during set-up are
    // not counted.
    world.shown->setNow([&] {
        ++reads;
        return world.current;
    });
    ASSERT_EQ(list.rows().rowCount(), 3);
    // repaint paints immediately rather than queueing, so the count is complete on the next line.
    // Three rows with one reading also means that all of them measure dates against the same
    // moment.
    list.viewport()->repaint();
    EXPECT_EQ(reads, 1);
}

TEST_F(NoteListTest, RowsAreAsTallAsTheSampleRowAndTheListsSpacing)
{
    NoteRowDelegate& delegate = list.delegate();
    struct Case {
        ExcerptLines lines;
        int reserved;
    };
    const double line = QFontMetricsF(RoleFonts::font(RoleFonts::forRole(TextSize::medium, NoteFont::system,
                                                                          FontRole::subheadline)))
                            .lineSpacing();
    // Measured first, as the base for the loop below; the lambda changes the preference and
    // returns the height that results.
    const double none = [&] {
        world.preferences.setExcerptLines(ExcerptLines::none);
        return delegate.contentHeight(false);
    }();
    for (const Case& c : {Case{ExcerptLines::one, 1}, Case{ExcerptLines::two, 2}, Case{ExcerptLines::three, 3}}) {
        world.preferences.setExcerptLines(c.lines);
        // One excerpt line makes a row no taller than none does, so its expected difference is
        // zero. Two lines add one line height and three add two.
        EXPECT_NEAR(delegate.contentHeight(false) - none, (c.reserved - 1) * line, 0.01);
    }
    QApplication::processEvents();
    const int height = list.visualRect(list.rows().index(0)).height();
    EXPECT_EQ(height, delegate.rowHeight(false));
    // The loop left three excerpt lines set. The 8 is the list's spacing, added before rounding up
    // so that a fraction is rounded only once.
    EXPECT_EQ(height, int(std::ceil(delegate.contentHeight(false) + 8)));

    // The folder line adds to every row while places are shown.
    world.search.setText(QStringLiteral("fruit"));
    QApplication::processEvents();
    EXPECT_GT(delegate.rowHeight(true), delegate.rowHeight(false));
}

TEST_F(NoteListTest, AMessageTakesThePlaceOfTheRows)
{
    ASSERT_EQ(list.message(), nullptr);
    world.selectFolder(FolderSelection::trash());
    ASSERT_NE(list.message(), nullptr);
    EXPECT_EQ(list.message()->title(), u"The Trash is empty");

    world.search.setText(QStringLiteral("zebra"));
    // Until an answer arrives the list says it is searching, and must not claim that there are no
    // results.
    EXPECT_EQ(list.message()->message(), NoteListMessage::searching);
    ProjectSearch answered = world.search.state();
    // Present but empty hits mean the search was answered and found nothing, which is what turns
    // the searching message into the one for no results.
    answered.hits = SearchHits{};
    world.search.setState(answered);
    ASSERT_NE(list.message(), nullptr);
    EXPECT_EQ(list.message()->title(), u"No Results for “zebra”");
}

TEST_F(NoteListTest, AMessageShowsEveryLineOfItsTextsAtTheListsWidths)
{
    world.selectFolder(FolderSelection::trash());
    ASSERT_NE(list.message(), nullptr);
    // The list's width in a new window, its narrowest, and a roomy one.
    for (int width : {300, 240, 480}) {
        list.resize(width, 400);
        QApplication::processEvents();
        NoteListMessageView* message = list.message();
        ASSERT_EQ(message->geometry(), list.viewport()->rect());
        const QList<QLabel*> labels = message->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        for (const QLabel* label : labels) {
            // A wrapped label needs more height as it gets narrower. Being at least heightForWidth
            // tall means no line is cut off, and the next check keeps the label inside the
            // message.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString() << " at " << width;
            EXPECT_TRUE(message->rect().contains(label->geometry())) << label->text().toStdString() << " at " << width;
        }
        // Pictures are saved only when this variable names a directory; an ordinary run writes
        // nothing.
        const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
        if (!dir.isEmpty())
            list.grab().save(QStringLiteral("%1/list-message-%2.png").arg(dir).arg(width));
    }
}

}  // namespace noteListTest

namespace noteListLeftOutTest {

using namespace pennwick;
using pennwick::testing::NotesWorld;

// Two files whose names differ only in normalization are one note here: the list says
// which one it does not show, and stops saying so once that file is gone.
TEST(NoteListLeftOut, TheListNamesTheFileItDoesNotShowAndWhy)
{
    QApplication& app = pennwick::testing::application<QApplication>();
    (void)app;
    // Both names read the same on screen: the first has é as one code point, the second an e
    // followed by a combining acute accent.
    const QString composed = QStringLiteral("Caf\u00e9.md");
    const QString decomposed = QStringLiteral("Cafe\u0301.md");
    NotesWorld world {
        {NotesWorld::entry({}, composed, 5), NotesWorld::entry({}, QStringLiteral("rtl \u202Eevil.md"), 6)}};
    NoteListChoice choice {*world.shown, world.actions};
    NoteList list {*world.shown, choice};
    list.resize(300, 400);
    list.show();
    QApplication::processEvents();
    EXPECT_FALSE(list.leftOutNotice());

    FolderContents contents {{QStringLiteral("Work")}, {NotesWorld::entry({}, composed, 5)}, {}};
    // The folder's reading lists the composed name as a note and the decomposed one as left out,
    // which is what brings up the notice.
    contents.leftOut = QStringList {decomposed};
    world.library.apply(LibraryEvent::folderRead(FolderPath::root(), contents));
    QApplication::processEvents();
    ASSERT_TRUE(list.leftOutNotice());
    EXPECT_TRUE(list.leftOutNotice()->isVisible());
    EXPECT_EQ(list.leftOutNotice()->text(),
              QStringLiteral("A second “Cafe\u0301.md” isn’t shown: its name differs from one above only in how its "
                             "accents are encoded. Rename it in the file manager to see it."));
    // Under the rows, never over them.
    EXPECT_GE(list.leftOutNotice()->geometry().top(), list.viewport()->geometry().bottom());
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        list.grab().save(QFile::decodeName(dir) + QStringLiteral("/note-list-left-out.png"));

    // Reading the folder again with nothing left out must remove the notice, so it follows the
    // latest reading and does not linger.
    contents.leftOut.clear();
    world.library.apply(LibraryEvent::folderRead(FolderPath::root(), contents));
    QApplication::processEvents();
    EXPECT_FALSE(list.leftOutNotice());
}

TEST(NoteListLeftOut, ANameWithBidirectionalControlsShowsThemWrittenOut)
{
    QApplication& app = pennwick::testing::application<QApplication>();
    (void)app;
    NotesWorld world {{NotesWorld::entry({}, QStringLiteral("rtl \u202Eevil.md"), 6)}};
    NoteListRows rows(*world.shown);
    ASSERT_EQ(rows.rowCount(), 1);
    // U+202E would make the text after it display right to left and so disguise the name. The row
    // spells the control out as visible characters, and drops the .md ending.
    EXPECT_EQ(rows.data(rows.index(0), Qt::DisplayRole).toString(), QStringLiteral("rtl <U+202E>evil"));
}

}  // namespace noteListLeftOutTest
