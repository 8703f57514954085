// The window as the program assembles it: the real panes over one model, the open note
// following the selection, the organizer behind the menus and the window's undo.
#include "app/models/application/Quitting.h"
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-view/NoteImages.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/shell/MainView.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/shell/tests/ShellHarness.h"
#include "platform/quit-signals/QuitSignals.h"
#include "testing/ProjectPaths.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace pennwick;
using namespace pennwick::testing;
using namespace pennwick::testpaths;
using C = MenuCommands::Command;

namespace notebookPanesTest {

const NotePath trip = note("Trip.md");
const NotePath plans = note("Work/Plans.md");

// Trip lies at the root and Plans in Work, so tests have a second folder to choose and to move
// notes into.
std::vector<NoteSpec> notes()
{
    return {{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("# Trip\n\nPack light.\n"), 1},
            {folder("Work"), QStringLiteral("Plans"), QStringLiteral("# Plans\n"), 2}};
}

// The program's window over a model of the fixture project, or of a folder on disk.
struct Window : WindowFixture {
    // The port is kept because the fixture's project runs on it; the project is open before the
    // window is built over the model.
    explicit Window(const std::vector<NoteSpec>& specs = notes())
    {
        port = openProject(specs);
        build();
    }
    // Reads a real folder, so what the program saves can be checked on disk. The library must be
    // ready before the window is built, or a test could choose a note that has not been read yet.
    // The port stays null here.
    explicit Window(const QString& folder)
    {
        finish(model->chooseFolder(folder));
        EXPECT_TRUE(waitUntil([&] { return model->library().state().phase() == LibraryState::Phase::ready(); }));
        build();
    }
    // Both constructors end here once the model has its project. The accessors below go through
    // the window to its notebook, so the build waits until that is on screen before a test uses
    // them.
    void build()
    {
        panes = notebookPanes(std::make_shared<NoteImages>());
        window = std::make_unique<PennwickWindow>(*model, panes);
        window->mainView()->setRestoring(false);
        window->show();
        waitUntil([&] { return notebook()->isVisible(); });
    }
    // The window goes first, while the model in the base class and the panes it was built from are
    // still there.
    ~Window()
    {
        window.reset();
    }
    Notebook* notebook() const { return window->mainView()->notebook(); }
    // The cast gives null when the pane is of another type, so a non-null result from these
    // accessors also proves that the real pane is in place.
    FolderSidebar* sidebar() const { return qobject_cast<FolderSidebar*>(notebook()->sidebarPane()); }
    NoteList* list() const { return qobject_cast<NoteList*>(notebook()->noteListPane()); }
    NoteDetail* detail() const { return qobject_cast<NoteDetail*>(notebook()->detailPane()); }
    NoteBoard* board() const { return qobject_cast<NoteBoard*>(notebook()->boardPane()); }
    // Notes open asynchronously. This waits for this very path and returns false when time runs
    // out, so callers can assert on it.
    bool opened(const NotePath& path)
    {
        return waitUntil([&] { return model->openNote().state().isOpen(path); });
    }
    // Opens "Trip" and gives its text the focus; none when it does not open.
    NoteTextView* focusTrip()
    {
        model->choice().choose({ListRow::note(trip)});
        NoteDetail* pane = detail();
        // The editor can appear later than the open state, hence two waits. The focus set below is
        // not waited for; a test that depends on it has to wait for hasFocus itself.
        if (!opened(trip) || !waitUntil([&] { return pane->editor() != nullptr; }))
            return nullptr;
        NoteTextView* view = pane->editor()->textView();
        view->setFocus();
        return view;
    }

    // Opens the note in the reading view; its reader once it shows a reading, else none.
    NoteReader* read(const NotePath& path)
    {
        model->choice().choose({ListRow::note(path)});
        if (!opened(path))
            return nullptr;
        // Toggles rather than sets the mode, so the note must be in edit mode when this is called;
        // from read mode it would lead back to the editor.
        model->openNote().toggleMode();
        NoteDetail* pane = detail();
        NoteReader* reader = nullptr;
        // The reader is looked up anew at each poll because the pane makes it only after the mode
        // has changed, and its reading arrives later still.
        waitUntil([&] {
            reader = qobject_cast<NoteReader*>(pane->reader());
            return reader && reader->hasReading() && reader->isWhole();
        });
        return reader && reader->hasReading() ? reader : nullptr;
    }

    std::shared_ptr<WatchedPort> port;
    NotebookPanes panes;
    std::unique_ptr<PennwickWindow> window;
};

TEST(NotebookPanes, TheNotebookShowsTheRealPanes)
{
    Window w;
    EXPECT_NE(w.sidebar(), nullptr);
    EXPECT_NE(w.list(), nullptr);
    EXPECT_NE(w.detail(), nullptr);
    EXPECT_NE(w.board(), nullptr);
}

TEST(NotebookPanes, ChoosingAFolderAndANoteOpensItInTheDetailPane)
{
    Window w;
    auto* sidebar = w.sidebar();
    ASSERT_NE(sidebar, nullptr);
    // Stands in for a click in the sidebar: the test emits the pane's own signal and then looks
    // for the effect in the library, which shows that the two are connected.
    emit sidebar->folderChosen(FolderSelection::folder(folder("Work")));
    EXPECT_EQ(w.model->library().selection().folder, FolderSelection::folder(folder("Work")));

    w.model->choice().choose({ListRow::note(plans)});
    ASSERT_TRUE(w.opened(plans));
    auto* detail = w.detail();
    ASSERT_TRUE(waitUntil([&] { return detail->editor() != nullptr; }));
    EXPECT_EQ(detail->titleField()->text(), QStringLiteral("Plans"));

    // The board shows no note; back in the list the selected one opens again.
    w.model->library().setLayout(NotesLayout::board);
    ASSERT_TRUE(waitUntil([&] { return w.model->openNote().state().kind() == OpenNote::State::Kind::none; }));
    w.model->library().setLayout(NotesLayout::list);
    EXPECT_TRUE(w.opened(plans));
}

TEST(NotebookPanes, ReadModeShowsTheReader)
{
    Window w;
    w.model->choice().choose({ListRow::note(trip)});
    ASSERT_TRUE(w.opened(trip));
    w.model->openNote().toggleMode();
    auto* detail = w.detail();
    // Both halves are needed: the reader has to be there and the editor gone, not one beside the
    // other.
    EXPECT_TRUE(waitUntil([&] { return detail->reader() != nullptr && detail->editor() == nullptr; }));
}

// While notes arrive, the reading view reads its note again only when a note its links
// name comes: the others change nothing it shows.
TEST(NotebookPanes, TheReaderReadsAgainOnlyForTheNotesItsLinksName)
{
    // Left out of the project on purpose, so that the link in Trip starts without a note to lead
    // to.
    const NotePath packing = note("Work/Packing.md");
    Window w({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("# Trip\n\nSee [[Packing]].\n"), 1}});
    NoteReader* reader = w.read(trip);
    ASSERT_TRUE(reader);
    const auto links = [&] {
        // Empty until a part is placed, so the checks simply fail or wait instead of reaching for
        // a part that isn't there.
        return reader->view()->placedParts() > 0 ? reader->view()->part(0).document->toHtml() : QString();
    };
    // With no such note known, the link falls back to "Packing.md"; once the note in Work arrives
    // it becomes "Work/Packing.md". That change of address is how the test sees a new reading.
    ASSERT_TRUE(links().contains(QStringLiteral("href=\"Packing.md\""))) << links().toStdString();
    // Attached after the first reading is shown, so it counts only the later ones.
    QSignalSpy readings(reader, &NoteReader::readingShown);
    // Kept to compare the pointer itself: equal pointers mean that the targets were not even
    // replaced, which equal contents would not prove.
    const std::shared_ptr<const WikiTargets> targets = reader->version().targets;
    // Feeds the library the event of a note that was read, without a file behind it.
    const auto arrive = [&](const NotePath& path) {
        w.model->library().apply(LibraryEvent::noteRead(
            NoteEntry(path, *Instant::fromDateTime(QDateTime::currentDateTimeUtc()), std::nullopt, NotePreview::text({}),
                      NoteColor::none)));
    };

    // Near misses: an unrelated name, a longer name that begins with "Packing", and a shorter one
    // that "Packing" begins with. Matching by prefix would wrongly read the note again.
    for (const char* other : {"Work/Plans 2.md", "Packing list.md", "Work/Pack.md"})
        arrive(note(other));
    // Nothing can be waited for when nothing should happen, so the test gives a wrong reading some
    // time to appear.
    QTest::qWait(100);
    EXPECT_EQ(reader->version().targets, targets) << "the reading's targets are the ones it had";
    EXPECT_EQ(readings.size(), 0) << "no note it names came";

    arrive(packing);
    EXPECT_TRUE(waitUntil([&] { return links().contains(QStringLiteral("href=\"Work/Packing.md\"")); }))
        << links().toStdString();
    EXPECT_GE(readings.size(), 1);
}

// A preference of the note's looks shows in the view on screen at once: the same editor
// with its caret and undo where they were, the same reading view read again in the new
// letters.
TEST(NotebookPanes, TheNotesLooksChangeTheViewOnScreenInPlace)
{
    Window w;
    Preferences& preferences = w.model->preferences();
    // The font that the body text should have, worked out by the same role tables the views are
    // meant to follow.
    const auto body = [](TextSize size, NoteFont font) {
        return RoleFonts::font(RoleFonts::forRole(size, font, FontRole::body));
    };
    // Compares both sizes because a QFont is sized in points or in pixels, and the unit not in use
    // reads as -1.
    const auto sameLetters = [](const QFont& shown, const QFont& wanted) {
        return shown.family() == wanted.family() && shown.pointSizeF() == wanted.pointSizeF() &&
               shown.pixelSize() == wanted.pixelSize();
    };
    // Guards the premise: if the two sizes gave the same letters, the size step below would pass
    // without any change.
    ASSERT_FALSE(sameLetters(body(TextSize::medium, NoteFont::system), body(TextSize::extraLarge, NoteFont::system)));

    NoteTextView* view = w.focusTrip();
    ASSERT_TRUE(view);
    auto* detail = w.detail();
    NoteEditor* editor = detail->editor();
    // Leaves one step in the undo history. Together with a caret away from the start of the text,
    // it would be lost if the editor or its document were made anew.
    QTest::keyClicks(view, QStringLiteral("x"));
    ASSERT_TRUE(editor->document()->canUndo());
    QTextCursor caret = view->textCursor();
    caret.setPosition(4);
    view->setTextCursor(caret);
    // Each change made in turn, and what the view then shows.
    struct Change {
        const char* change;
        std::function<void()> make;
    };
    const Change editing[] = {
        {"size", [&] { preferences.setTextSize(TextSize::extraLarge, TextArea::note); }},
        {"font", [&] { preferences.setFont(NoteFont::system, NoteMode::edit); }},
    };
    for (const auto& change : editing) {
        SCOPED_TRACE(change.change);
        change.make();
        // Worked out from the preferences after the change, so the steps add up: the font step
        // still expects the extra large size set by the step before it.
        const QFont wanted = body(preferences.values().note, preferences.values().editingFont);
        EXPECT_TRUE(waitUntil([&] { return sameLetters(view->document()->defaultFont(), wanted); }))
            << view->document()->defaultFont().toString().toStdString() << " not " << wanted.toString().toStdString();
        EXPECT_TRUE(sameLetters(view->font(), wanted));
        // Same address, same editor: a rebuilt one could show the right letters and still have
        // lost the user's place.
        EXPECT_EQ(detail->editor(), editor) << "the same editor";
        EXPECT_EQ(editor->textView(), view);
        EXPECT_EQ(view->textCursor().position(), 4) << "the caret stays";
        EXPECT_TRUE(editor->document()->canUndo()) << "the typing can still be undone";
    }

    // The note is already open in edit mode, as read() needs; its toggle then leads to the reading
    // view.
    NoteReader* reader = w.read(trip);
    ASSERT_TRUE(reader);
    // Gives a default font while no part is placed, so the wait below can poll through the moment
    // of a new reading.
    const auto shownLetters = [&] {
        return reader->view()->placedParts() > 0 ? reader->view()->part(0).document->defaultFont() : QFont();
    };
    const Change reading[] = {
        {"size", [&] { preferences.setTextSize(TextSize::small, TextArea::note); }},
        {"font", [&] { preferences.setFont(NoteFont::monospaced, NoteMode::read); }},
    };
    for (const auto& change : reading) {
        SCOPED_TRACE(change.change);
        change.make();
        const QFont wanted = body(preferences.values().note, preferences.values().readingFont);
        EXPECT_TRUE(waitUntil([&] { return sameLetters(shownLetters(), wanted); }))
            << shownLetters().toString().toStdString() << " not " << wanted.toString().toStdString();
        EXPECT_EQ(detail->reader(), reader) << "the same reading view";
    }
}

TEST(NotebookPanes, UndoInTheMenuTakesBackAMoveWhenNoTextHasTheFocus)
{
    Window w;
    // The move is the step to be undone. The library is waited for as well, since the tests look
    // for the note there under its new path.
    finish(w.model->organizer().moveNotes({trip}, folder("Work")));
    const NotePath moved = note("Work/Trip.md");
    ASSERT_TRUE(waitUntil([&] { return w.model->library().entry(moved).has_value(); }));

    // Undo goes to a text that has the focus, so the focus is put on the list to let the window's
    // own undo answer.
    w.list()->setFocus();
    MenuCommands& commands = *w.window->commands();
    w.model->commands().refresh();
    QAction* undo = commands.action(C::undo);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo ") + Organizer::moveActionName());
    undo->trigger();
    // The library hears of the note back in its place before the undo's write has ended,
    // and no new move starts while a write is running.
    EXPECT_TRUE(waitUntil([&] { return w.model->library().entry(trip).has_value() && w.model->check().canOrganize(); }));
    EXPECT_FALSE(w.model->library().entry(moved).has_value());

    // The one step has been taken back, so there is nothing left for the menu to undo.
    w.model->commands().refresh();
    EXPECT_FALSE(commands.action(C::undo)->isEnabled());

    // The shortcut works without the menu opening: a new step enables Undo at once.
    finish(w.model->organizer().moveNotes({trip}, folder("Work")));
    ASSERT_TRUE(waitUntil([&] { return w.model->library().entry(moved).has_value(); }));
    EXPECT_TRUE(commands.action(C::undo)->isEnabled());
}

TEST(NotebookPanes, ATaskTickedWhileReadingIsAStepOfTheWindowsUndo)
{
    const NotePath list = note("List.md");
    // One open task and one done: ticking the first must leave the second line as it is.
    Window w({{FolderPath::root(), QStringLiteral("List"), QStringLiteral("- [ ] milk\n- [x] bread\n"), 1}});
    NoteReader* reader = w.read(list);
    ASSERT_TRUE(reader);
    NoteDocument& document = *w.model->openNote().state().document();
    // Finds the nth task mark of the first part, counting from 0. The count goes down only at
    // marks that are tasks, so other marks are passed over. The pointer leads into the marks of
    // the current reading; ask again after a change rather than keep it.
    const auto box = [&](int nth) -> const ReaderMark* {
        if (reader->view()->placedParts() == 0)
            return nullptr;
        for (const ReaderMark& mark : reader->view()->part(0).marks)
            if (mark.list && mark.list->task && nth-- == 0)
                return &mark;
        return nullptr;
    };
    ASSERT_TRUE(box(0));
    // Clicks in the middle of the drawn box, so the reader's own hit test is covered along with
    // the change it makes.
    QTest::mouseClick(reader->view()->viewport(), Qt::LeftButton, {},
                      reader->view()->partMarks(0).taskBoxRect(*box(0)).center().toPoint());
    // The document changes within the click, so it is checked at once; the reading follows later
    // and has to be waited for.
    EXPECT_EQ(document.text(), QStringLiteral("- [x] milk\n- [x] bread\n"));
    EXPECT_TRUE(waitUntil([&] { return box(0) && box(0)->list->task->isDone; })) << "the reading shows the tick";
    EXPECT_FALSE(document.canUndo()) << "not a step of the editor's own history";
    EXPECT_EQ(w.model->undo().undoName(), QStringLiteral("Check Task"));

    // Takes the focus away from the reader, so the menu's Undo means the window's history, where
    // the tick was recorded.
    w.list()->setFocus();
    MenuCommands& commands = *w.window->commands();
    w.model->commands().refresh();
    EXPECT_EQ(commands.action(C::undo)->text(), QStringLiteral("Undo Check Task"));
    commands.action(C::undo)->trigger();
    EXPECT_EQ(document.text(), QStringLiteral("- [ ] milk\n- [x] bread\n"));
    EXPECT_TRUE(waitUntil([&] { return box(0) && !box(0)->list->task->isDone; })) << "the reading shows it undone";
    EXPECT_FALSE(w.model->undo().canUndo());
}

TEST(NotebookPanes, UndoInTheMenuGoesToTheFocusedTextField)
{
    Window w;
    // Puts a step in the window's undo first. Without it, the test could not tell whether Undo
    // wrongly reached past the field.
    finish(w.model->organizer().moveNotes({trip}, folder("Work")));
    QLineEdit* search = w.notebook()->searchField();
    search->setFocus();
    ASSERT_TRUE(waitUntil([&] { return search->hasFocus(); }));
    // insert() leaves a step in the field's own history, while setText() would clear that history
    // and leave nothing to undo.
    search->insert(QStringLiteral("pack"));
    w.window->commands()->action(C::undo)->trigger();
    EXPECT_EQ(search->text(), QString());
    EXPECT_TRUE(w.model->undo().canUndo()) << "the move stays undoable";
}

TEST(NotebookPanes, TheFileMenuOffersTheSelectedNotesItems)
{
    Window w;
    // The items of the File menu depend on the selection, so it is made before the menu is told to
    // open.
    w.model->library().select(Selection(FolderSelection::folder(trip.folder), {trip}));
    // Takes the first menu found under the bar, which is File as long as that one is made first.
    // An empty list gives null, caught by the assert.
    QMenu* file = w.window->menuBar()->findChildren<QMenu*>().value(0);
    ASSERT_NE(file, nullptr);
    // The menu brings its items up to date on this signal, so no popup has to be shown.
    emit file->aboutToShow();
    QStringList titles;
    for (QAction* action : file->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Rename…"))) << titles.join(u'|').toStdString();
    // Opening the menu again does not add them twice.
    emit file->aboutToShow();
    EXPECT_EQ(file->actions().size(), titles.size());
}

TEST(NotebookPanes, TransformationsChangeTheWordAtTheCursorAsOneStep)
{
    Window w;
    MenuCommands& commands = *w.window->commands();
    // No text has been given the focus yet, so these menus have nothing to work on and must be
    // off.
    for (QMenu* menu : commands.textServices())
        EXPECT_FALSE(menu->isEnabled()) << menu->title().toStdString();

    NoteTextView* view = w.focusTrip();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
    const QString before = view->noteDocument()->text();
    // A bare caret with no selection: "Pack" starts at 8 in "# Trip\n\nPack light.\n", so the
    // caret stands at 10, between "Pa" and "ck". The command has to find the whole word itself.
    view->select({before.indexOf(u"Pack") + 2, 0});

    for (QMenu* menu : commands.textServices())
        EXPECT_TRUE(menu->isEnabled()) << menu->title().toStdString();
    commands.action(C::upperCase)->trigger();
    EXPECT_EQ(view->noteDocument()->text(), QString(before).replace(QStringLiteral("Pack"), QStringLiteral("PACK")));
    EXPECT_EQ(view->noteDocument()->undoName(), QStringLiteral("Make Upper Case"));
    // Works on "PACK" with no new selection, so the caret must still be in the word after the
    // first change. Capitalizing gives "Pack", which is the text as it began.
    commands.action(C::capitalize)->trigger();
    EXPECT_EQ(view->noteDocument()->text(), before);
}

TEST(NotebookPanes, RenamingTheOpenNoteKeepsItSelectedAndOpen)
{
    Window w;
    w.model->choice().choose({ListRow::note(trip)});
    ASSERT_TRUE(w.opened(trip));
    auto* detail = w.detail();
    ASSERT_TRUE(waitUntil([&] { return detail->editor() != nullptr; }));
    // The list loses the old row before it gains the new one; the selection must not go
    // with it, or the note closes under the user's cursor.
    int closed = 0;
    // Counts each moment in which the note is not open. Looking only at the end would miss a note
    // that closed and opened again, which the user would notice.
    QObject::connect(&w.model->openNote(), &OpenNote::stateChanged, [&] {
        if (w.model->openNote().state().kind() != OpenNote::State::Kind::open)
            ++closed;
    });
    finish(w.model->organizer().rename(ProjectItem::note(trip), QStringLiteral("Journey")));
    const NotePath journey = note("Journey.md");
    ASSERT_TRUE(w.opened(journey));
    // Gives late library events time to arrive; one of them could still drop the selection or
    // close the note.
    runFor(200);
    EXPECT_TRUE(w.model->openNote().state().isOpen(journey));
    EXPECT_EQ(w.model->library().selection().notes, (std::unordered_set<NotePath>{journey}));
    EXPECT_EQ(closed, 0);
    // The list keeps its own selection beside the library's, so it is checked too: exactly one
    // row, and that of the new name.
    const QModelIndexList shown = w.list()->selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(w.list()->rows().rowAt(shown.front().row()).id(), ListRow::note(journey));
}

TEST(NotebookPanes, TheToolbarsEmptyTrashAsksFirst)
{
    Window w;
    // The action is off while the trash is empty, so a note has to be in it before the trigger can
    // do anything.
    finish(w.model->organizer().trashNow({ProjectItem::note(trip)}));
    w.model->selectFolder(FolderSelection::trash());
    ASSERT_TRUE(waitUntil([&] { return w.notebook()->emptyTrash()->isEnabled(); }));
    w.notebook()->emptyTrash()->trigger();
    ASSERT_TRUE(w.model->organizer().question().has_value());
    EXPECT_EQ(w.model->organizer().question()->kind(), OrganizeQuestion::Kind::emptyTrash);
    // Takes the question back without an answer, so nothing is emptied and none is left pending
    // when the window goes.
    w.model->organizer().setQuestion(std::nullopt);
}

TEST(NotebookPanes, TheToolbarsEmptyTrashIsOffWhileTheTrashIsEmpty)
{
    Window w;
    QAction* emptyTrash = w.notebook()->emptyTrash();
    EXPECT_EQ(emptyTrash->text(), QStringLiteral("Empty Trash…"));
    // Goes through three states with the trash selected throughout: empty and off, one note and
    // on, emptied and off again. The action has to follow the contents, not just the choice of
    // folder.
    w.model->selectFolder(FolderSelection::trash());
    ASSERT_TRUE(waitUntil([&] { return w.model->library().selection().folder == FolderSelection::trash(); }));
    EXPECT_FALSE(emptyTrash->isEnabled());

    finish(w.model->organizer().trashNow({ProjectItem::note(trip)}));
    EXPECT_TRUE(waitUntil([&] { return emptyTrash->isEnabled(); }));

    // Calls the organizer directly and so passes by the question that the toolbar asks.
    finish(w.model->organizer().emptyTrash());
    EXPECT_TRUE(waitUntil([&] { return !emptyTrash->isEnabled(); }));
}

TEST(NotebookPanes, TheOpenNotesTintFollowsItsNewColour)
{
    Window w;
    w.model->choice().choose({ListRow::note(trip)});
    ASSERT_TRUE(w.opened(trip));
    auto* detail = w.detail();
    ASSERT_TRUE(waitUntil([&] { return detail->editor() != nullptr; }));
    // A note without a colour has no tint at all, rather than a neutral one; the end of the test
    // expects to get back to that.
    EXPECT_FALSE(detail->tint().has_value());

    finish(w.model->organizer().setColor(NoteColor::green, {trip}));
    EXPECT_TRUE(waitUntil([&] { return detail->tint().has_value(); }));
    // The expected tint is the one for light appearance, so the test relies on running in it.
    EXPECT_EQ(detail->tint(), NoteColorLooks::tint(TintPlace::note, TintAppearance::light, NoteColor::green));

    finish(w.model->organizer().setColor(NoteColor::none, {trip}));
    EXPECT_TRUE(waitUntil([&] { return !detail->tint().has_value(); }));
}

// Which of Cut, Copy, Paste, Delete and Select All the Edit menu offers now.
std::vector<C> fieldEditsOn(const MenuCommands& commands)
{
    // The result keeps the order of the list below, not that of any menu, so the expected lists in
    // the tests must be written in that order: cut, copy, paste, delete, select all.
    std::vector<C> on;
    for (C command : {C::cut, C::copy, C::paste, C::deleteSelection, C::selectAll})
        if (commands.action(command)->isEnabled())
            on.push_back(command);
    return on;
}

// Activates the window first because a widget has the focus only within the active window. Returns
// false when the focus does not come in time.
bool focus(QWidget* widget)
{
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    return waitUntil([&] { return widget->hasFocus(); });
}

TEST(NotebookPanes, TheEditMenuWorksOnTheSearchField)
{
    Window w;
    MenuCommands& commands = *w.window->commands();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Paste depends on what the clipboard holds, and the clipboard outlives a single test, so it
    // is emptied before the first check.
    clipboard->clear();
    ASSERT_TRUE(focus(w.list()));
    EXPECT_EQ(fieldEditsOn(commands), std::vector<C>{}) << "the note list is no text field";

    QLineEdit* search = w.notebook()->searchField();
    ASSERT_TRUE(focus(search));
    // An empty field with an empty clipboard offers nothing, not even Select All.
    EXPECT_EQ(fieldEditsOn(commands), std::vector<C>{});
    search->insert(QStringLiteral("pack light"));
    EXPECT_EQ(fieldEditsOn(commands), std::vector<C>{C::selectAll});

    commands.action(C::selectAll)->trigger();
    EXPECT_EQ(search->selectedText(), QStringLiteral("pack light"));
    EXPECT_EQ(fieldEditsOn(commands), (std::vector<C>{C::cut, C::copy, C::deleteSelection, C::selectAll}));
    commands.action(C::copy)->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("pack light"));
    // Paste has joined the others only because Copy has just filled the clipboard.
    EXPECT_EQ(fieldEditsOn(commands), (std::vector<C>{C::cut, C::copy, C::paste, C::deleteSelection, C::selectAll}));

    commands.action(C::deleteSelection)->trigger();
    EXPECT_EQ(search->text(), QString());
    commands.action(C::paste)->trigger();
    EXPECT_EQ(search->text(), QStringLiteral("pack light"));
    // Selects "pack " with its space, so the cut leaves exactly "light" in the field and the space
    // goes to the clipboard.
    search->setSelection(0, 5);
    commands.action(C::cut)->trigger();
    EXPECT_EQ(search->text(), QStringLiteral("light"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("pack "));
    clipboard->clear();
}

TEST(NotebookPanes, TheEditMenuWorksOnTheNoteAndItsTitle)
{
    Window w;
    MenuCommands& commands = *w.window->commands();
    QGuiApplication::clipboard()->clear();
    w.model->choice().choose({ListRow::note(trip)});
    ASSERT_TRUE(w.opened(trip));
    auto* detail = w.detail();
    ASSERT_TRUE(waitUntil([&] { return detail->editor() != nullptr; }));
    NoteTextView* view = detail->editor()->textView();
    ASSERT_TRUE(focus(view));
    NoteDocument* document = view->noteDocument();
    const QString before = document->text();
    // Given as a start and a length: "light" begins at 13 and has 5 letters.
    view->select({before.indexOf(u"light"), 5});
    commands.action(C::cut)->trigger();
    EXPECT_EQ(document->text(), QString(before).remove(QStringLiteral("light")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("light"));
    // With "light" gone, "Pack" still begins at 8, so 8 + 5 puts the caret at 13, where the word
    // was cut. Pasting there must give the first text again.
    view->select({document->text().indexOf(u"Pack") + 5, 0});
    ASSERT_TRUE(commands.action(C::paste)->isEnabled());
    commands.action(C::paste)->trigger();
    EXPECT_EQ(document->text(), before);
    // Five characters, so the space after "Pack" goes too.
    view->select({before.indexOf(u"Pack"), 5});
    commands.action(C::deleteSelection)->trigger();
    EXPECT_EQ(document->text(), QString(before).remove(QStringLiteral("Pack ")));
    // Each of them is a step of the note's own undo.
    view->undoStep();
    // One undo brings back the deleted text alone; had the paste and the delete been joined in one
    // step, "light" would be missing as well.
    EXPECT_EQ(document->text(), before);

    // The title field of the same note.
    QLineEdit* title = detail->titleField()->field();
    ASSERT_TRUE(focus(title));
    commands.action(C::selectAll)->trigger();
    EXPECT_EQ(title->selectedText(), QStringLiteral("Trip"));
    commands.action(C::copy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Trip"));

    // The reader takes no changes: it copies and selects, nothing more.
    w.model->setMode(NoteMode::read);
    ASSERT_TRUE(waitUntil([&] { return detail->reader() != nullptr; }));
    auto* reader = detail->reader()->findChild<ReaderColumn*>();
    ASSERT_NE(reader, nullptr);
    // As a click into the shown text gives it the focus.
    ASSERT_TRUE(waitUntil([&] { return reader->isVisible() && reader->isWhole() && reader->placedParts() > 0; }));
    ASSERT_TRUE(focus(reader));
    // Nothing is selected yet, so Copy is off; it joins only after Select All. Cut, Paste and
    // Delete stay off in both checks.
    EXPECT_EQ(fieldEditsOn(commands), std::vector<C>{C::selectAll});
    commands.action(C::selectAll)->trigger();
    EXPECT_EQ(fieldEditsOn(commands), (std::vector<C>{C::copy, C::selectAll}));
    QGuiApplication::clipboard()->clear();
}

TEST(NotebookPanes, TheEditMenuWorksOnASheetsField)
{
    Window w;
    MenuCommands& commands = *w.window->commands();
    QGuiApplication::clipboard()->clear();
    // The callbacks do nothing, since only the editing of the field is tested and no name is ever
    // accepted.
    auto* sheet = new NameSheet(QStringLiteral("Rename Note"), QStringLiteral("Rename"), QStringLiteral("Trip"),
                                [](const QString&) {}, [] {}, w.window.get());
    // The sheet deletes itself once closed, so the pointer must not be used after close().
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    ASSERT_TRUE(focus(&sheet->field()));
    // Starts from a field with text but no selection, so that Select All alone is expected.
    sheet->field().deselect();
    EXPECT_EQ(fieldEditsOn(commands), std::vector<C>{C::selectAll});
    commands.action(C::selectAll)->trigger();
    commands.action(C::deleteSelection)->trigger();
    EXPECT_EQ(sheet->field().text(), QString());
    sheet->close();
}

// A project folder on disk holding the note "Trip".
struct DiskProject {
    static constexpr const char* trip = "# Trip\n\nPack light.\n";
    QTemporaryDir dir;
    DiskProject() { write(trip); }
    // Replaces the whole file. Called again by a test, it plays another program that changes the
    // note behind the window's back.
    void write(const QByteArray& bytes)
    {
        QFile file(dir.filePath(QStringLiteral("Trip.md")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Reads the file itself, past the model, so it shows what was really saved. A file that cannot
    // be opened gives an empty array, which matches none of the expected texts.
    QByteArray read() const
    {
        QFile file(dir.filePath(QStringLiteral("Trip.md")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Opens "Trip" and types at the end of its text.
void typeIntoTrip(Window& w, const QString& typed)
{
    NoteTextView* view = w.focusTrip();
    ASSERT_NE(view, nullptr);
    // The text ends with a line break, so what is typed becomes a last line of its own.
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, typed);
}

// Finds a button by its exact text; null when the box has none.
QAbstractButton* buttonTitled(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

TEST(NotebookPanes, EveryWayOfClosingSavesWhatWasJustTyped)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> close;
    };
    // Two ways through the window and its menu, two through signals to the process; all must end
    // with the typed text on disk.
    const Case cases[] = {
        {"closing the window", [](Window& w) { w.window->close(); }},
        {"Quit", [](Window& w) { w.window->commands()->action(C::quit)->trigger(); }},
        {"SIGTERM", [](Window&) { std::raise(SIGTERM); }},
        {"SIGHUP", [](Window&) { std::raise(SIGHUP); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskProject project;
        Window w(project.dir.path());
        // As the program does it.
        QuitSignals quitSignals;
        // Has to be in place before a case raises its signal, because the default action of
        // SIGTERM and SIGHUP ends the process, and the test run with it.
        w.window->followQuitSignals(quitSignals);
        typeIntoTrip(w, QStringLiteral("Bring a map."));
        // Shows that the typing is not on disk yet, so the text found after closing was saved by
        // the closing.
        ASSERT_EQ(project.read(), DiskProject::trip) << "the note saves itself only after a pause";

        c.close(w);
        // The window is hidden once closing has gone through, so the file is read only after that.
        ASSERT_TRUE(waitUntil([&] { return !w.window->isVisible(); }));
        EXPECT_EQ(project.read(), QByteArray(DiskProject::trip) + "Bring a map.");
    }
}

TEST(NotebookPanes, ClosingAsksWhenASaveFailsAndDropsNothingUnasked)
{
    DiskProject project;
    Window w(project.dir.path());
    typeIntoTrip(w, QStringLiteral("Bring a map."));
    // Another program changes the file: the edits must not overwrite it unasked.
    project.write("# Trip\n\nChanged elsewhere.\n");

    // The question appears only after the save has failed, and there is none before that, so both
    // its existence and its visibility are polled.
    const auto asked = [&] { return w.window->unsavedQuestion() && w.window->unsavedQuestion()->isVisible(); };
    w.window->close();
    ASSERT_TRUE(waitUntil(asked));
    // Turns null when the box is deleted, which is how the test later sees that the question has
    // gone.
    QPointer<QMessageBox> question = w.window->unsavedQuestion();
    EXPECT_EQ(question->text(), QStringLiteral("“Trip” couldn’t be saved"));
    EXPECT_EQ(question->informativeText(), Quitting::questionText({trip}));
    if (const QString shots = qEnvironmentVariable("PENNWICK_SHOT_DIR"); !shots.isEmpty())
        question->grab().save(QDir(shots).filePath(QStringLiteral("quit-unsaved-question.png")));
    EXPECT_TRUE(w.window->isVisible());
    w.window->close();  // asked once is enough
    runFor(50);
    // The same box as before: the second close neither replaced the question nor added another.
    EXPECT_EQ(w.window->unsavedQuestion(), question);

    // Back to the note: the window stays, and so do the edits.
    QAbstractButton* back = buttonTitled(*question, Quitting::goBackTitle({trip}));
    ASSERT_NE(back, nullptr);
    back->click();
    ASSERT_TRUE(waitUntil([&] { return !question; }));
    EXPECT_TRUE(w.window->isVisible());
    ASSERT_TRUE(w.model->openNote().state().isOpen(trip));
    // The edits live on in the open document, although the file still holds the other program's
    // text.
    EXPECT_TRUE(w.model->openNote().state().document()->text().endsWith(u"Pack light.\nBring a map."));

    // Asked again, the user lets them go.
    w.window->close();
    ASSERT_TRUE(waitUntil(asked));
    // Fetched anew, because the first box was deleted when the user went back to the note.
    question = w.window->unsavedQuestion();
    QAbstractButton* quit = buttonTitled(*question, Quitting::quitAnywayTitle());
    ASSERT_NE(quit, nullptr);
    quit->click();
    ASSERT_TRUE(waitUntil([&] { return !w.window->isVisible(); }));
    // Quitting anyway drops the edits and leaves the other program's text untouched.
    EXPECT_EQ(project.read(), "# Trip\n\nChanged elsewhere.\n");
}

}  // namespace notebookPanesTest
