/*
 * Builds a project folder in a temporary directory, opens it in the assembled program window and
 * drives that window with synthetic keys, clicks and menu commands. Events are pumped by hand:
 * input ends in settle(), while waitFor() keeps pumping until a condition on the disk or the
 * models holds. The accessors reach widgets and models through assembled_, so they need the
 * program alive, and endProgram(), quitProgram() and the destructor drop it. Taking it down has a
 * fixed order: window and models first, then the events they left posted, then the worker pool and
 * the note writer, while the temporary folder still exists.
 */
#include "app/journeys/tests/Journey.h"

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/detail-pane/NoteTitleField.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ColumnMarks.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "app/shell/MainView.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "app/models/application/OpenNoteFollower.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/models/note-document/OpenNote.h"
#include "kit/ui/ColorScheme.h"
#include "platform/execution/AsyncTask.h"
#include "platform/execution/WorkerPool.h"

#include <atomic>
#include <memory>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QThreadPool>

namespace pennwick::journeys {

using namespace pennwick::testing;

QByteArray png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so the fill must cover it before
    // it is encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The files are on disk before the folder is chosen, so the library's first reading finds them.
// Failures here are EXPECTs, since gtest's ASSERT can't be used in a constructor: the test goes on
// after one, with the failure recorded.
Journey::Journey(const std::vector<ProjectFile>& files, QSize windowSize, std::shared_ptr<FolderOpener> opener)
{
    widgetApplication();
    QDir().mkpath(root());
    for (const ProjectFile& file : files) {
        const QString path = pathOf(file.path);
        // QFile makes no folders of its own: for "Work/Plans.md" the folder "Work" has to exist
        // before the open. The file is closed, and so written out, when the loop's round ends.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(file.bytes);
    }

    // No update check asks the network from a test.
    AppUpdateCheck::Options updates;
    // Beside the "Notes" folder and not in it, so the settings are no part of the project; they go
    // with the temporary directory.
    updates.settingsPath = dir_.filePath(QStringLiteral("updates.conf"));
    updates.version = std::nullopt;
    // The model gets bare pointers to members of this object. They are declared before assembled_,
    // so they are built before it and destroyed after it; keep that order.
    assembled_ = std::make_unique<AssembledWindow>(
        AppModel::Environment{&defaults_, &cloud_, &account_, PreferencesReach::thisComputerOnly, nullptr,
                              std::move(opener), nullptr},
        std::move(updates));

    // As the program starts with a folder on its command line.
    window().mainView()->setRestoring(false);
    model().chooseFolder(root());
    window().resize(windowSize);
    window().show();
    QApplication::setActiveWindow(&window());
    // Reading the folder goes on while events are pumped, so the constructor returns once the
    // library is ready and the notebook shows, or after the 10 second default.
    EXPECT_TRUE(waitFor([this] {
        return model().library().state().phase() == LibraryState::Phase::ready() && notebook().isVisible();
    })) << "the project never opened";
}

// After endProgram() or quitProgram() assembled_ is already null: the wait is skipped and the
// reset does nothing. The wait's result is ignored, so a program that stays busy is still taken
// down after 5 seconds. The temporary directory is a member and goes after this body, when the
// workers have been waited for.
Journey::~Journey()
{
    // A write, a closing save or a note still opening when the models go leaves its
    // coroutine suspended for good.
    if (assembled_)
        waitFor([this] { return programIsIdle(); }, 5000);
    assembled_.reset();
    settle();
    awaitWorkersOfTheProgram();
}

bool Journey::programIsIdle() const
{
    // A null task counts as ended: there is nothing to wait for.
    const auto ended = [](const std::shared_ptr<AsyncTask>& task) { return !task || task->isFinished(); };
    OpenNoteFollower& follower = model().openNoteFollower();
    return !model().writes().current() && ended(model().openNote().closingTask()) && ended(follower.showing())
           && ended(follower.reloading());
}

// These accessors dereference what they find, so they may be called only while isRunning() holds.
// The panes are cast to their concrete classes, which the notebook must really hold.
AppModel& Journey::model() const { return assembled_->model(); }
PennwickWindow& Journey::window() const { return assembled_->window(); }
MenuCommands& Journey::commands() const { return *window().commands(); }
Notebook& Journey::notebook() const { return *window().mainView()->notebook(); }
FolderSidebar& Journey::sidebar() const { return *qobject_cast<FolderSidebar*>(notebook().sidebarPane()); }
NoteList& Journey::list() const { return *qobject_cast<NoteList*>(notebook().noteListPane()); }
NoteDetail& Journey::detail() const { return *qobject_cast<NoteDetail*>(notebook().detailPane()); }
NoteBoard& Journey::board() const { return *qobject_cast<NoteBoard*>(notebook().boardPane()); }

// Null without an editor, as when the note is shown in the reading view; callers use that to tell
// the two apart.
NoteTextView* Journey::textView() const
{
    NoteEditor* editor = detail().editor();
    return editor ? editor->textView() : nullptr;
}

NoteReader* Journey::reader() const { return qobject_cast<NoteReader*>(detail().reader()); }

QLineEdit* Journey::titleField() const
{
    NoteTitleField* title = detail().titleField();
    return title ? title->field() : nullptr;
}

QString Journey::root() const { return dir_.filePath(QStringLiteral("Notes")); }
QString Journey::pathOf(const QString& file) const { return root() + u'/' + file; }

// A file that can't be opened reads as empty, just like an empty file. Use exists() to tell them
// apart; waiting for empty bytes would succeed at once on a missing file.
QByteArray Journey::read(const QString& file) const
{
    QFile in(pathOf(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

bool Journey::exists(const QString& file) const { return QFileInfo::exists(pathOf(file)); }

// A failed ASSERT leaves this method but not the test that called it. Missing parent folders are
// made first, and earlier content is replaced as a whole.
void Journey::writeOutside(const QString& file, const QByteArray& bytes, std::optional<QDateTime> modified)
{
    const QString path = pathOf(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    out.write(bytes);
    // Written out first: the bytes still buffered would set the date again when they go.
    ASSERT_TRUE(out.flush());
    if (modified) {
        ASSERT_TRUE(out.setFileTime(*modified, QFileDevice::FileModificationTime));
    }
}

// A new QFileInfo is made for each call, because one that is kept would go on answering from its
// cache.
QDateTime Journey::modified(const QString& file) const { return QFileInfo(pathOf(file)).lastModified(); }

// Both paths lie below the project folder. The rename makes no folders, so the one that `to` names
// must exist already.
void Journey::renameOutside(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().rename(pathOf(from), pathOf(to))) << from.toStdString() << " → " << to.toStdString();
}

NotePath Journey::note(const QString& file)
{
    // "Work/Plans.md" splits into "Work" and "Plans.md"; taking the name off the end leaves the
    // folder's components. "Apples.md" leaves none.
    QStringList components = file.split(u'/');
    const QString name = components.takeLast();
    return NotePath(FolderPath(components), name);
}

FolderPath Journey::folder(const QString& path)
{
    // Splitting an empty string would give one empty component instead of none, so the root is a
    // case of its own.
    return path.isEmpty() ? FolderPath::root() : FolderPath(path.split(u'/'));
}

// The condition is asked before the deadline, so one that already holds succeeds even with 0
// milliseconds. It runs many times, on this thread, and should be cheap and free of side effects.
bool Journey::waitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() leaves deleteLater() requests pending when no event loop runs around it,
        // so they are delivered explicitly; otherwise replaced widgets would stay alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool Journey::waitForFile(const QString& file, const QByteArray& bytes, int milliseconds) const
{
    // The file is read anew on each round, so a half-written state just fails the comparison and
    // is looked at again.
    return waitFor([&] { return read(file) == bytes; }, milliseconds);
}

bool Journey::waitForFileContaining(const QString& file, const QByteArray& part, int milliseconds) const
{
    return waitFor([&] { return read(file).contains(part); }, milliseconds);
}

void Journey::settle()
{
    // Handling one event may post another, so a single pass isn't enough. Three rounds cover short
    // chains; for work on other threads use waitFor().
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Journey::clickFolder(const FolderSelection& selection)
{
    FolderSidebar& bar = sidebar();
    const QModelIndex index = bar.folderModel().indexOf(selection);
    ASSERT_TRUE(index.isValid());
    // Scrolling comes before the rectangle is asked for, since visualRect() is in viewport
    // coordinates and depends on the scroll position. The click goes to the viewport for the same
    // reason.
    bar.scrollTo(index);
    const QRect rect = bar.visualRect(index);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    settle();
}

void Journey::clickNote(const QString& file)
{
    NoteList& notes = list();
    // The list shows what the library has heard of; the disk may be ahead of it.
    waitFor([&] { return notes.rows().rowOf(ListRow::note(note(file))).has_value(); }, 5000);
    // Looked up again instead of trusting the wait, whose result is ignored: a note that didn't
    // appear within 5 seconds fails here, with its name.
    const auto row = notes.rows().rowOf(ListRow::note(note(file)));
    ASSERT_TRUE(row.has_value()) << file.toStdString() << " is not in the list";
    const QModelIndex index = notes.model()->index(*row, 0);
    notes.scrollTo(index);
    const QRect rect = notes.visualRect(index);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(notes.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    settle();
}

bool Journey::clickNoteAndWait(const QString& file)
{
    // If the click fails its assertion, only clickNote() returns early; this still waits and
    // reports whether the note is open.
    clickNote(file);
    return waitOpen(file);
}

void Journey::clickCard(const QString& file)
{
    NoteBoard& cards = board();
    waitFor([&] { return cards.model().positionOf(ListRow::note(note(file))).has_value(); }, 5000);
    const auto position = cards.model().positionOf(ListRow::note(note(file)));
    ASSERT_TRUE(position.has_value()) << file.toStdString() << " is not on the board";
    // The card's centre is converted to viewport coordinates, where the click is sent.
    const QPoint point = cards.viewportPoint(cards.cardRect(*position).center());
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    settle();
}

bool Journey::isOpen(const QString& file) const
{
    // Both the model and the pane must agree: the open note is this one, and the widget for its
    // mode exists. A test that went by the state alone could reach for a view that isn't there
    // yet.
    if (!model().openNote().state().isOpen(note(file)))
        return false;
    return model().openNote().mode() == NoteMode::edit ? detail().editor() != nullptr : detail().reader() != nullptr;
}

bool Journey::waitOpen(const QString& file)
{
    return waitFor([&] { return isOpen(file); });
}

QWidget* Journey::focus() const
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : &window();
}

void Journey::press(const QKeySequence& keys)
{
    // A sequence may hold several chords. The focus is asked for again before each, as the first
    // may have moved it; events are settled after the last.
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(focus(), keys[i].key(), keys[i].keyboardModifiers());
    settle();
}

void Journey::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focus(), key, modifiers);
    settle();
}

void Journey::type(const QString& text)
{
    // The focused widget is looked up once, so the whole text goes to it even if a character moves
    // the focus.
    QTest::keyClicks(focus(), text);
    settle();
}

bool Journey::focusText()
{
    // The editor may go while we wait: a reload after another program's change replaces it.
    QPointer<NoteTextView> view = textView();
    if (!view)
        return false;
    // Four pixels in from the bottom right corner: in a viewport of 800 by 600 that is (795, 595).
    // Where the click puts the cursor doesn't matter, since Ctrl+End moves it to the end
    // afterwards.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().bottomRight() -
                                                                             QPoint(4, 4));
    // The QPointer is copied into the condition and turns null if the view is deleted, so a
    // replaced editor ends in false instead of a dangling access.
    if (!waitFor([view] { return view && view->hasFocus(); }, 2000))
        return false;
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    return true;
}

std::vector<QPoint> Journey::taskBoxes() const
{
    std::vector<QPoint> boxes;
    if (NoteTextView* view = textView()) {
        auto* layout = dynamic_cast<NoteLayout*>(view->document()->documentLayout());
        if (!layout)
            return boxes;
        layout->finishLayout();
        // Boxes are in document coordinates; taking off the scroll offset gives viewport ones. A
        // box centred at 950 in a view scrolled by 900 comes out at 50. Boxes scrolled out of view
        // are listed too, with points outside the viewport.
        const QPointF scrolled(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            for (const NoteLayout::Box& box : layout->boxes(block))
                boxes.push_back((box.characters.center() - scrolled).toPoint());
    } else if (NoteReader* shown = reader(); shown && shown->view()) {
        ReaderColumn* view = shown->view();
        const double down = view->verticalScrollBar()->value();
        // Unlike the editor's branch, this asks just for the band on screen: scrolled to 300 with
        // a viewport 700 high, from 300 to 1000. Index 0 is then the first task box in that band,
        // which need not be the note's first.
        for (const ColumnMarks::Found& m : ColumnMarks::between(*view, down, down + view->viewport()->height()))
            if (m.mark->list && m.mark->list->task)
                boxes.push_back(view->toViewport(view->partMarks(m.part).taskBoxRect(*m.mark).center()).toPoint());
    }
    return boxes;
}

bool Journey::clickTaskBox(std::size_t index)
{
    const std::vector<QPoint> boxes = taskBoxes();
    if (index >= boxes.size())
        return false;
    // A valid index means taskBoxes() found a view, so the reader exists when there is no text
    // view. The choice must follow the same order as there, or the point would belong to another
    // viewport.
    QWidget* viewport = textView() ? textView()->viewport() : reader()->view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, boxes[index]);
    settle();
    return true;
}

bool Journey::toggleMode()
{
    // Read before the key is sent, since the mode may have changed by the time press() returns.
    // The wait then asks for a different mode and for that mode's widget.
    const NoteMode before = model().openNote().mode();
    press(QKeySequence(Qt::CTRL | Qt::Key_E));
    return waitFor([&] {
        const NoteMode now = model().openNote().mode();
        if (now == before)
            return false;
        return now == NoteMode::read ? detail().reader() != nullptr : detail().editor() != nullptr;
    });
}

QMenu* Journey::menu(const QString& title) const
{
    // The "&" marking a mnemonic is dropped before comparing, so "&File" matches "File". text()
    // returns a copy, and the action keeps its own.
    for (QAction* action : window().menuBar()->actions())
        if (action->menu() && action->text().remove(u'&') == title)
            return action->menu();
    return nullptr;
}

namespace {

QAction* findItem(QMenu& menu, const QString& title)
{
    // Emitted as if the menu were opening, so that handlers which fill it or enable its items run
    // before the search. The recursion does the same for submenus.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        if (action->text().remove(u'&') == title)
            return action;
        // Depth first: a submenu is searched before the items after it, and the first match wins
        // when a title occurs twice.
        if (QMenu* submenu = action->menu())
            if (QAction* found = findItem(*submenu, title))
                return found;
    }
    return nullptr;
}

}  // namespace

bool Journey::choose(const QString& menuTitle, const QString& item)
{
    QMenu* top = menu(menuTitle);
    if (!top)
        return false;
    // Organize items are greyed while the project's last write ends (the file in place is
    // not yet the end of it); a user finding one greyed opens the menu again a moment later.
    waitFor([&] { return !model().writes().current(); });
    // Tried even if the write outlasted the wait; an item still greyed then gives false.
    return chooseNow(*top, item);
}

bool Journey::chooseNow(const QString& menuTitle, const QString& item)
{
    QMenu* top = menu(menuTitle);
    return top && chooseNow(*top, item);
}

bool Journey::chooseNow(QMenu& top, const QString& item)
{
    QAction* action = findItem(top, item);
    // A missing and a greyed item both give false, and nothing is triggered.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    settle();
    return true;
}

void Journey::quitProgram()
{
    press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The result is ignored: if the window is still up after the default 10 seconds, the program
    // is ended all the same.
    waitUntilTheWindowCloses();
    endProgram();
}

bool Journey::waitUntilTheWindowCloses(int milliseconds)
{
    // Quitting saves every note before the window goes; main() ends once it has.
    return waitFor([this] { return !window().isVisible(); }, milliseconds);
}

void Journey::endProgram()
{
    // No wait for idleness comes first, unlike in the destructor, so notes may still be on their
    // way to disk. From here on isRunning() is false and the accessors must not be used.
    assembled_.reset();
    settle();
    awaitWorkersOfTheProgram();
}

void Journey::awaitWorkersOfTheProgram()
{
    // The program's own end lets its workers finish as the application goes; here the
    // application stays for the next journey, and work of a program that ended early (a
    // failed wait) must neither touch that journey's folder nor outlive the process's
    // shared objects.
    EXPECT_TRUE(workerPool().waitForDone(60000)) << "work of the ended program never finished";
    // A save still on the note writer resumes its coroutine by a job posted back here;
    // once a later job has run there, that way back is posted, and settling delivers it.
    auto drained = std::make_shared<std::atomic_bool>(false);
    // The job shares ownership of the flag, so if the wait gives up after 60 seconds, a job that
    // runs later still has a flag to set. It is atomic because the job and the wait can be on
    // different threads.
    NoteDocument::writer().post([drained] { *drained = true; });
    EXPECT_TRUE(waitFor([&drained] { return drained->load(); }, 60000)) << "a save of the ended program never ended";
    settle();
}

void Journey::shot(const QString& name) const
{
    // Without the variable nothing is saved, so the calls can stay in tests. With it, the name
    // "board" gives "board.png" in that folder, which is made if missing.
    const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window().grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

void Journey::shotLightAndDark(const QString& name) const
{
    const QPalette before = window().palette();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The palette is switched and the wait runs even when no pictures are saved, so the steps
        // of a test are the same either way.
        window().setPalette(kitPalette(scheme));
        settle();
        // The reading on screen is read again in the new colours, on its own threads.
        if (NoteReader* shown = reader(); shown && shown->isVisible())
            waitFor([shown] { return shown->isWhole(); });
        shot(name + (scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }
    // Nothing is settled after this; the return to the old colours is worked through when events
    // are next pumped.
    window().setPalette(before);
}

}  // namespace pennwick::journeys
