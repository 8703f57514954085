/*
 * Builds a FolderSidebar over a small project and checks its rows, selection, keys, drops,
 * expansion and context menus, along with the widths for each text size. The fixture fills the
 * project and changes it before it makes the sidebar, so every test on it starts from the same
 * seven rows. A test then acts on the widget or its model, or on the library and organizer that
 * the sidebar follows, and reads the result from rows(), `chosen`, the organizer's question or the
 * stored notes. Moves, trashing and new folders are writes, so settleWrites() stands between
 * starting one and checking what it did.
 */
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/views/organizer-views/tests/ViewHarness.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;

namespace sidebarTest {

class Sidebar : public ViewHarness {
protected:
    void SetUp() override
    {
        ViewHarness::SetUp();
        // Empty has no note of its own, only the folder Inner, while Work has two notes and one
        // more in Journal. That tells a folder's own count from the count of its whole subtree.
        openProject({sample("", "Inbox"), sample("", "Ideas"), sample("Work", "Plan"), sample("Work", "Budget"),
                     sample("Work/Journal", "Monday"), sample("Recipes", "Soup"), sample("Empty/Inner", "Only"),
                     sample("Old", "Gone")});
        // Trashing Old takes it out of the folder rows and gives the trash its count of 1.
        organizer.trashNow({folderItem("Old")});
        settleWrites();
        // A folder the library could not list.
        library.apply(LibraryEvent::folderUnreadable(folder("Recipes")));
        // Made last, so that the sidebar is built over the settled library, with Old gone and
        // Recipes already unreadable.
        makeSidebar();
    }
    // A sidebar over the fixture's project, keeping its expanded folders in `open`.
    void makeSidebar(FolderSidebar::OpenFolders open = nullptr)
    {
        // The new sidebar is complete before the assignment destroys the one it replaces, so
        // references into the earlier sidebar end here unless a test has moved it out first.
        sidebar = std::make_unique<FolderSidebar>(context(), search, std::move(open));
        sidebar->setProjectName("Notes");
        sidebar->resize(240, 320);
        // The sidebar is also the connection's context, so the connection goes with it. `chosen`
        // belongs to the fixture and is not cleared here: it gathers the choices of all sidebars a
        // test makes.
        QObject::connect(sidebar.get(), &FolderSidebar::folderChosen, sidebar.get(),
                         [this](const FolderSelection& chosen) { this->chosen.push_back(chosen); });
    }
    void TearDown() override
    {
        // The sidebar was built over the harness's objects, so it must go before the harness takes
        // them down.
        sidebar.reset();
        ViewHarness::TearDown();
    }
    // One row of the tree flattened for comparison, its place among parents kept as a depth.
    struct Shown {
        QString title;
        int count;
        bool unreadable;
        int depth;
        friend bool operator==(const Shown&, const Shown&) = default;
        // Lets a failed comparison print readable rows: the unreadable Recipes with one note comes
        // out as "Recipes 1 ! @0".
        friend std::ostream& operator<<(std::ostream& out, const Shown& s)
        {
            return out << s.title.toStdString() << " " << s.count << (s.unreadable ? " !" : "") << " @" << s.depth;
        }
    };
    // Lists the rows depth first, each parent before its children. It asks the model and not the
    // view, so rows below collapsed folders are listed too.
    std::vector<Shown> rows()
    {
        std::vector<Shown> out;
        FolderTreeModel& model = sidebar->folderModel();
        // A std::function, because the lambda calls itself and needs a named type to capture.
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                out.push_back({index.data().toString(), index.data(FolderTreeModel::CountRole).toInt(),
                               index.data(FolderTreeModel::UnreadableRole).toBool(), depth});
                walk(index, depth + 1);
            }
        };
        // The invalid index stands for the model's root, so the top rows get depth 0.
        walk({}, 0);
        return out;
    }
    // Sends one key press straight to the sidebar and tells whether a handler took it.
    bool press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // A key event starts out accepted. Clearing the flag first makes a true result mean that
        // the key was really used.
        event.ignore();
        QCoreApplication::sendEvent(sidebar.get(), &event);
        return event.isAccepted();
    }

    std::unique_ptr<FolderSidebar> sidebar;
    std::vector<FolderSelection> chosen;
};

TEST_F(Sidebar, ShowsTheProjectItsFoldersAndTheTrashWithTheirCounts)
{
    // Counts cover a folder's own notes only: Work shows 2 although Journal below it holds a
    // third. The project row stands beside its folders at depth 0, not above them, and the trash
    // comes last.
    EXPECT_EQ(rows(), (std::vector<Shown>{{"Notes", 2, false, 0},
                                          {"Empty", 0, false, 0},
                                          {"Inner", 1, false, 1},
                                          {"Recipes", 1, true, 0},
                                          {"Work", 2, false, 0},
                                          {"Journal", 1, false, 1},
                                          {"Trash", 1, false, 0}}));
    const QModelIndex trash = sidebar->folderModel().indexOf(FolderSelection::trash());
    EXPECT_EQ(trash.data(FolderTreeModel::SymbolRole).toString(), "trash");
    // The badge is empty for a zero count, and for a count of 1 when the flag is set. Otherwise
    // the number follows the locale's grouping, so German writes 1234 as 1.234.
    EXPECT_EQ(SidebarDelegate::badgeText(1, true, QLocale::c()), "");
    EXPECT_EQ(SidebarDelegate::badgeText(0, false, QLocale::c()), "");
    EXPECT_EQ(SidebarDelegate::badgeText(1234, false, QLocale(QLocale::German)), "1.234");
}

TEST_F(Sidebar, ChoosingARowAsksForItsFolderAndASearchSelectsNone)
{
    const QModelIndex work = sidebar->folderModel().indexOf(FolderSelection::folder(folder("Work")));
    // Changing the current index through the selection model takes the path of a user's choice,
    // which must be reported exactly once.
    sidebar->selectionModel()->setCurrentIndex(work, QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], FolderSelection::folder(folder("Work")));

    // Following the library's selection is no choice of the user's.
    library.select(Selection(FolderSelection::trash()));
    EXPECT_EQ(chosen.size(), 1u);
    // The row does follow the library, even though nothing was reported.
    EXPECT_EQ(sidebar->currentIndex(), sidebar->folderModel().indexOf(FolderSelection::trash()));

    search.setText("soup");
    // A search leaves no folder row selected, and clearing the selection must not be reported as a
    // choice either.
    EXPECT_TRUE(sidebar->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(Sidebar, ReturnRenamesAnOrganizableFolderAndDeleteTrashesIt)
{
    library.select(Selection(FolderSelection::folder(folder("Work"))));
    // Return only raises the rename question; no folder is renamed yet.
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(organizer.question(), OrganizeQuestion::rename(folderItem("Work")));
    // The question is cleared so that the checks below can only see one raised after this point.
    organizer.setQuestion(std::nullopt);

    // Neither the project folder nor the trash can be renamed, so the key must stay unused and
    // raise no question.
    for (const FolderSelection& selection : {FolderSelection::folder(FolderPath::root()), FolderSelection::trash()}) {
        library.select(Selection(selection));
        EXPECT_FALSE(press(Qt::Key_Return));
        EXPECT_FALSE(organizer.question());
    }

    library.select(Selection(FolderSelection::folder(folder("Work"))));
    // Holding the port keeps the colour write unfinished, which lets the next key press arrive
    // while it runs.
    port->hold();
    organizer.setColor(NoteColor::red, {note("Inbox.md")});
    EXPECT_FALSE(press(Qt::Key_Return));  // a write runs
    // The held write has to finish before the delete below, or the organizer would still be busy
    // with it.
    port->release();
    settleWrites();

    sidebar->deletePressed();
    // The 3 counts the whole subtree: Plan and Budget in Work and Monday in Work/Journal. The
    // row's own badge count is 2.
    EXPECT_EQ(organizer.question(), OrganizeQuestion::trash({folderItem("Work")}, TrashQuestion::folder("Work", 3)));
    organizer.setQuestion(std::nullopt);
    library.select(Selection(FolderSelection::folder(FolderPath::root())));
    sidebar->deletePressed();
    EXPECT_FALSE(organizer.question());
    // Besides raising no question, the project folder must not be trashed straight away, so no
    // write may be under way.
    EXPECT_FALSE(writes.current());
}

TEST_F(Sidebar, ADropOnAFolderMovesAndOneOnTheTrashIsRefused)
{
    FolderTreeModel& model = sidebar->folderModel();
    const auto data = ProjectItemDrag::mimeData({noteItem("Inbox.md"), noteItem("Ideas.md")});
    const QModelIndex trash = model.indexOf(FolderSelection::trash());
    // Row and column -1 mean a drop on the given index itself, not between two of its children.
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, trash));
    // The drop is tried although canDropMimeData() said no, because dropMimeData() has to refuse
    // by itself as well.
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, trash));
    settleWrites();
    EXPECT_TRUE(holds(note("Inbox.md")));

    const QModelIndex work = model.indexOf(FolderSelection::folder(folder("Work")));
    EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, work));
    model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, work);
    settleWrites();
    EXPECT_TRUE(holds(note("Work/Inbox.md")));
    EXPECT_TRUE(holds(note("Work/Ideas.md")));
    EXPECT_EQ(undo.undoName(), "Move");

    // A folder row drags itself as its folder.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.indexOf(FolderSelection::folder(folder("Work/Journal")))}));
    // Reading the items back from the mime data shows that the folder's path came through the
    // drag. The caller owns what mimeData() returns, hence the unique_ptr.
    EXPECT_EQ(ProjectItemDrag::localItems(dragged.get()), (std::vector<ProjectItem>{folderItem("Work/Journal")}));
    EXPECT_FALSE(model.flags(model.indexOf(FolderSelection::trash())).testFlag(Qt::ItemIsDragEnabled));
    // The row at 0, 0 is the project folder, which stays in place like the trash.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
}

// Note actions for a list that is only dragged from: organizing is allowed, and the commands do
// nothing.
class NoNoteActions final : public NoteActions {
public:
    bool canOrganize() const override { return true; }
    void openTodaysNote(const QDateTime&) override {}
    void askToRename(const NotePath&) override {}
    void deleteNotes(const std::vector<NotePath>&) override {}
};

TEST_F(Sidebar, NotesDraggedFromTheListMoveToTheFolderTheyAreDroppedOn)
{
    // Each object is handed to a later one, so the order of these declarations matters: the list
    // is destroyed first and the clock last.
    MidnightClock clock;
    ShownNotes shown(library, search, preferences, clock, QStringLiteral("Notes"));
    NoNoteActions actions;
    NoteListChoice choice(shown, actions);
    NoteList list(shown, choice);
    // The two selected notes are what the list offers as its drag data.
    library.select(Selection(FolderSelection::folder(FolderPath::root()), {note("Inbox.md"), note("Ideas.md")}));
    const std::unique_ptr<QMimeData> data = list.dragData();
    ASSERT_TRUE(data);

    // Showing the sidebar and expanding its rows comes before visualRect(), as the point below
    // must lie on the laid-out row of Work.
    sidebar->show();
    sidebar->expandAll();
    FolderTreeModel& model = sidebar->folderModel();
    const QPoint work = sidebar->visualRect(model.indexOf(FolderSelection::folder(folder("Work")))).center();
    const Qt::DropActions offered = Qt::MoveAction;
    // Enter, move and drop are sent in the order of a real drag, with the same mime data. They go
    // to the viewport, because an item view receives its drag events there.
    QDragEnterEvent enter(work, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sidebar->viewport(), &enter);
    QDragMoveEvent move(work, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sidebar->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    QDropEvent drop(work, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sidebar->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    settleWrites();
    EXPECT_TRUE(holds(note("Work/Inbox.md")));
    EXPECT_TRUE(holds(note("Work/Ideas.md")));
    // The note has left its old place, so the drop moved it and did not copy it.
    EXPECT_FALSE(holds(note("Inbox.md")));
    EXPECT_EQ(undo.undoName(), "Move");
}

TEST_F(Sidebar, ExpandedFoldersAreKeptByTheWindow)
{
    // The test and the sidebar share this set, so the test can see what the sidebar writes into
    // it.
    auto open = std::make_shared<std::unordered_set<FolderPath>>(std::unordered_set{folder("Work")});
    makeSidebar(open);
    // Fetched after makeSidebar(), since that call replaced the sidebar which SetUp() had made.
    FolderTreeModel& model = sidebar->folderModel();
    EXPECT_TRUE(sidebar->isExpanded(model.indexOf(FolderSelection::folder(folder("Work")))));
    EXPECT_FALSE(sidebar->isExpanded(model.indexOf(FolderSelection::folder(folder("Empty")))));
    sidebar->expand(model.indexOf(FolderSelection::folder(folder("Empty"))));
    // Expanding a row puts its folder into the shared set at once.
    EXPECT_TRUE(open->contains(folder("Empty")));
    // A new event rebuilds the rows; what was open stays open.
    organizer.createFolder("Later", FolderPath::root());
    settleWrites();
    // The index is looked up again, because one taken before the new folder came in may no longer
    // fit the rows.
    EXPECT_TRUE(sidebar->isExpanded(model.indexOf(FolderSelection::folder(folder("Empty")))));
}

// Rows changed in place, or inserted, must show what a sidebar made anew over the same
// library shows; only a change of the tree other than folders coming in lays the rows out
// again.
TEST_F(Sidebar, CountsFollowInPlaceAndTheTreeIsRebuiltOnlyWhenItChanges)
{
    const auto entry = [](const QString& path, std::int64_t modified) {
        return NoteEntry(note(path), Instant::fromSeconds(modified), std::nullopt, NotePreview::text({}),
                         NoteColor::none);
    };
    // One library event, and whether the model may answer it with a reset.
    struct Step {
        const char* what;
        LibraryEvent event;
        bool resets;
    };
    // The steps build on each other, as all go to the same library. Work starts with 2 notes, has
    // 3 after the first step, and keeps its row when it becomes unreadable later.
    const std::vector<Step> steps{
        {"a note comes into a folder", LibraryEvent::noteRead(entry("Work/Later.md", 5)), false},
        {"a note comes into the project folder", LibraryEvent::noteRead(entry("Top.md", 6)), false},
        {"a note leaves", LibraryEvent::noteGone(note("Work/Journal/Monday.md")), false},
        {"a folder is read again",
         LibraryEvent::folderRead(folder("Recipes"), FolderContents{{}, {entry("Recipes/Bread.md", 7)}, {}}), false},
        {"a folder cannot be read", LibraryEvent::folderUnreadable(folder("Work")), false},
        // Folders coming in, as they do while a project opens, are inserted among the rows.
        {"a note comes into a new folder", LibraryEvent::noteRead(entry("New/First.md", 8)), false},
        {"a folder comes between two", LibraryEvent::noteRead(entry("Lists/Shops.md", 9)), false},
        {"folders come below an open folder", LibraryEvent::noteRead(entry("Work/Journal/Later/Deep/Far.md", 10)),
         false},
        {"a folder comes with folders of its own",
         LibraryEvent::folderRead(folder("Atlas"), FolderContents{{"North", "South"}, {entry("Atlas/Map.md", 11)}, {}}),
         false},
        {"a folder goes", LibraryEvent::folderGone(folder("Empty")), true},
    };
    FolderTreeModel& model = sidebar->folderModel();
    // This index serves only until the first event; the checks in the loop look Work up again.
    const QModelIndex work = model.indexOf(FolderSelection::folder(folder("Work")));
    // Work is expanded and made current so that the loop can tell whether both survive an in-place
    // change. A reset would lose them unless they were restored.
    sidebar->expand(work);
    sidebar->selectionModel()->setCurrentIndex(work, QItemSelectionModel::ClearAndSelect);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, sidebar.get(), [&] { ++resets; });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Compared with `>` below, so a step that resets may do so more than once, while any other
        // step may not reset at all.
        const int before = resets;
        library.apply(step.event);
        EXPECT_EQ(resets > before, step.resets);
        const std::vector<Shown> shown = rows();
        // The tested sidebar is moved aside to keep it alive, with the `model` reference into it,
        // while makeSidebar() builds a fresh one for comparison. Moving it back destroys the fresh
        // one.
        auto kept = std::move(sidebar);
        makeSidebar();
        EXPECT_EQ(shown, rows());
        sidebar = std::move(kept);
        if (!step.resets) {
            EXPECT_TRUE(sidebar->isExpanded(model.indexOf(FolderSelection::folder(folder("Work")))));
            EXPECT_EQ(sidebar->currentIndex(), model.indexOf(FolderSelection::folder(folder("Work"))));
        }
    }
    // The one entry comes from making Work current before the loop. No event, and no sidebar made
    // for comparison, may add another.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(Sidebar, ContextMenusOfFoldersAndTheTrash)
{
    FolderTreeModel& model = sidebar->folderModel();
    // Writes a menu as text: "-" for a separator and " (off)" after a disabled item, so one
    // comparison covers order, wording and state.
    const auto texts = [](QMenu& menu) {
        QStringList out;
        for (QAction* action : menu.actions())
            out << (action->isSeparator() ? QString("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
        return out;
    };
    // The project folder can take a new folder and be shown, but not be renamed, moved or trashed.
    auto project = sidebar->menuFor(model.index(0, 0));
    ASSERT_TRUE(project);
    EXPECT_EQ(texts(*project), (QStringList{"New Folder…", "Rename… (off)", "Move To (off)", "-", "Show in File Manager",
                                            "-", "Move to Trash (off)"}));
    auto trash = sidebar->menuFor(model.indexOf(FolderSelection::trash()));
    ASSERT_TRUE(trash);
    EXPECT_EQ(texts(*trash), (QStringList{"Empty Trash…"}));
    EXPECT_EQ(trash->actions().front(), commands.subjectAction(CommandId::emptyTrash));

    // The items are the registry's, made once and enabled for the menu that opens now.
    auto recipes = sidebar->menuFor(model.indexOf(FolderSelection::folder(folder("Recipes"))));
    ASSERT_TRUE(recipes);
    EXPECT_EQ(texts(*recipes), (QStringList{"New Folder…", "Rename…", "Move To", "-", "Show in File Manager", "-",
                                            "Move to Trash"}));
    QAction* trashing = commands.subjectAction(CommandId::moveToTrash);
    EXPECT_EQ(recipes->actions().back(), trashing);
    // Opening the project's menu again switches the shared action off, and opening the one for
    // Recipes switches it back on. An action's state thus belongs to the menu asked for last.
    project = sidebar->menuFor(model.index(0, 0));
    EXPECT_EQ(project->actions().back(), trashing);
    EXPECT_FALSE(trashing->isEnabled());
    recipes = sidebar->menuFor(model.indexOf(FolderSelection::folder(folder("Recipes"))));
    ASSERT_TRUE(trashing->isEnabled());
    // The shared action must act on Recipes, the folder of the latest menu, and not on the project
    // folder asked for before it.
    trashing->trigger();
    ASSERT_TRUE(organizer.question());  // the folder holds a note
    EXPECT_EQ(organizer.question()->items(), std::vector<ProjectItem>{ProjectItem::folder(folder("Recipes"))});
}

TEST(SidebarWidths, FollowTheFoldersTextSize)
{
    // The third width stays at 320 while the first two grow with the text. At extraLarge the
    // second reaches 320 too, and small and medium share one set.
    EXPECT_EQ(SidebarWidths::forSize(TextSize::small), (SidebarWidths{180, 220, 320}));
    EXPECT_EQ(SidebarWidths::forSize(TextSize::medium), (SidebarWidths{180, 220, 320}));
    EXPECT_EQ(SidebarWidths::forSize(TextSize::large), (SidebarWidths{224, 276, 320}));
    EXPECT_EQ(SidebarWidths::forSize(TextSize::extraLarge), (SidebarWidths{272, 320, 320}));
}

TEST_F(Sidebar, Screenshot)
{
    // Both folders are open, so Journal and Inner appear in the picture.
    makeSidebar(std::make_shared<std::unordered_set<FolderPath>>(std::unordered_set{folder("Work"), folder("Empty")}));
    library.select(Selection(FolderSelection::folder(folder("Work"))));
    sidebar->show();
    shoot(*sidebar, "sidebar");
    // The second picture shows the same sidebar while the model marks the project as a drop
    // target.
    sidebar->folderModel().setDroppingOnProject(true);
    shoot(*sidebar, "sidebar-dropping");
}

}  // namespace sidebarTest
