// A seeded run of random actions on the program's window over a small project: clicks on
// folders, rows, cards and task boxes, the menu commands and their keys, typing, modes,
// and files changed or renamed on disk by another program. After every action the window
// must still answer; at checkpoints every note on disk must hold what the actions explain.
//
//   export PENNWICK_RANDOM_ACTIONS=20000 PENNWICK_RANDOM_SEED=7
//   build/dev/app/journeys/pennwick_journeys_tests --gtest_filter='RandomActions.*'
//
// Without PENNWICK_RANDOM_ACTIONS the run is skipped (CTest runs it as pennwick_random_actions).
// A failure prints the seed and the actions up to it; the same seed replays them.
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/journeys/tests/Journey.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-view/NoteLayout.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "app/models/organizer/Organizer.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <map>
#include <iostream>
#include <random>
#include <utility>

using namespace pennwick;
using namespace pennwick::journeys;
using C = MenuCommands::Command;

namespace randomActions {

int numberFrom(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

std::vector<ProjectFile> smallProject()
{
    const auto note = [](const char* path, const char* bytes) {
        return ProjectFile{QString::fromUtf8(path), QByteArray(bytes)};
    };
    std::vector<ProjectFile> files = {
        note("Trip.md", "# Trip\n\nid-1\n\n- [ ] passport\n- [x] tickets\n\nSee [plans](Work/Plans.md) and [[Ideas]].\n"),
        note("Work/Plans.md", "# Plans\n\nid-2\n\nBack to the [trip](../Trip.md).\n"),
        note("Work/Ideas.md", "# Ideas\n\nid-3\n\n- [ ] a boat\n"),
        note("Work/Deep/Notes.md", "# Notes\n\nid-4\n\nUp to [plans](../Plans.md).\n"),
        note("Pictures/Wide.md", "# Wide\n\nid-5\n\n![wide](Attachments/wide.png)\n\nAfter.\n"),
        note("Pictures/Small.md", "# Small\n\nid-6\n\n![small](Attachments/small.png) beside [trip](../Trip.md).\n"),
        note("Windows.md", "# Windows\r\n\r\nid-7\r\n\r\n- [ ] reboot\r\nSee [[Trip]].\r\n"),
        note("Empty.md", "id-8\n"),
        {QStringLiteral("Pictures/Attachments/wide.png"), png(700, 80)},
        {QStringLiteral("Pictures/Attachments/small.png"), png(24, 24)},
    };
    files.push_back(note("Pictures/Tall.md", "# Tall\n\nid-9\n\n![tall](Attachments/tall.png)\n"));
    files.push_back({QStringLiteral("Pictures/Attachments/tall.png"), png(1000, 1000)});
    return files;
}

// What a note holds, with the targets of its links left out (the window's own moves and
// renames rewrite those, and only those) and its task boxes read as one: the window's Undo
// takes back a box ticked while reading in the note's file, open or not, which the run
// cannot follow. The task journeys check the boxes themselves.
QByteArray linkless(const QByteArray& bytes)
{
    static const QRegularExpression links(QStringLiteral(R"(\]\([^)]*\)|\[\[[^\]]*\]\])"));
    static const QRegularExpression boxes(QStringLiteral(R"(^(\s*[-*+] )\[[ xX]\])"),
                                          QRegularExpression::MultilineOption);
    return QString::fromUtf8(bytes)
        .replace(links, QStringLiteral("]()"))
        .replace(boxes, QStringLiteral("\\1[?]"))
        .toUtf8();
}

std::optional<int> idIn(const QByteArray& bytes)
{
    static const QRegularExpression id(QStringLiteral(R"(\bid-(\d+)\b)"));
    const auto match = id.match(QString::fromUtf8(bytes));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

QString describe(const FolderSelection& selection)
{
    switch (selection.kind()) {
    case FolderSelection::Kind::allNotes: return QStringLiteral("All Notes");
    case FolderSelection::Kind::trash: return QStringLiteral("Trash");
    case FolderSelection::Kind::folder: break;
    }
    return u'/' + selection.folderPath()->description();
}

class ActionRun {
public:
    ActionRun(Journey& j, std::uint64_t seed) : j_(j), random_(seed)
    {
        QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QByteArray bytes = j_.read(QDir(j_.root()).relativeFilePath(files.next()));
            if (const auto id = idIn(bytes))
                expect(*id, bytes, QStringLiteral("the project as made"));
        }
    }

    const QStringList& log() const { return log_; }

    // One random action; false when the window stopped answering.
    bool step()
    {
        opened_ = openDocument();
        const int pick = below(100);
        act(pick);
        if (!answers())
            return false;
        followOpenDocument();
        return true;
    }

    // Lets every save land and compares the notes on disk with what the actions explain.
    bool check(QString* why)
    {
        Journey::waitFor([&] { return !j_.model().writes().current(); });
        Journey::waitFor([&] {
            NoteDocument* doc = document();
            return !doc || doc->hasConflict() || (!doc->isEdited() && doc->savesOnTheirWay() == 0);
        });
        if (NoteDocument* doc = document(); doc && !doc->hasConflict())
            if (const auto id = idIn(doc->fileBytes()))
                expect(*id, doc->fileBytes(), QStringLiteral("the open note at a check"));
        std::erase_if(unsettled_, [&](const std::shared_ptr<NoteDocument>& doc) {
            if (doc->isEdited() || doc->saveProblem() != NoteDocument::SaveProblem::none)
                return false;
            if (const auto id = idIn(doc->fileBytes()); id && doc.get() != document())
                expect(*id, doc->fileBytes(), QStringLiteral("a note whose closing save landed later"));
            return true;
        });
        QString mismatch;
        const bool same = Journey::waitFor(
            [&] {
                mismatch = compareDisk();
                return mismatch.isEmpty();
            },
            10000);
        if (why)
            *why = mismatch;
        return same;
    }

    // Each action is printed as it starts, so that a crash, too, leaves the list to replay.
    void record(const QString& action)
    {
        log_ << action;
        std::cout << "  " << log_.size() << ": " << action.toStdString() << std::endl;
    }

    // Quits with the window's command, right after typing into the open note when asked.
    void end(bool rightAfterTyping)
    {
        if (rightAfterTyping && j_.textView() && !j_.textView()->isReadOnly()) {
            typeText();
            if (const auto seen = openDocument(); seen && !seen->document->hasConflict())
                if (const auto id = idIn(seen->bytes))
                    expect(*id, seen->bytes, QStringLiteral("the open note at the end"));
        } else {
            check(nullptr);
        }
        answerOpenQuestions();
        record(QStringLiteral("press Ctrl+Q"));
        j_.quitProgram();
    }
    // A sheet asking for a name or an alert telling of a failure, left open by the run,
    // holds the window's keys, Quit's among them: the user answers each with Escape first.
    void answerOpenQuestions()
    {
        for (int round = 0; round < 8; ++round) {
            QDialog* open = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                    open = dialog;
            if (!open)
                return;
            record(QStringLiteral("press Escape in \u201c%1\u201d").arg(open->windowTitle()));
            QTest::keyClick(open, Qt::Key_Escape);
            const QPointer<QDialog> asked(open);
            EXPECT_TRUE(Journey::waitFor([&] { return !asked || !asked->isVisible(); }))
                << "Escape left \u201c" << open->windowTitle().toStdString() << "\u201d open";
            // As a window manager gives the keys back to the window a dialog came from.
            QApplication::setActiveWindow(&j_.window());
            Journey::settle();
        }
    }
    bool compareAfterTheEnd(QString* why) const
    {
        *why = compareDisk();
        return why->isEmpty();
    }

private:
    int below(int n) { return n <= 0 ? 0 : int(random_() % std::uint64_t(n)); }
    QString token() { return QStringLiteral("w%1").arg(++typed_); }

    NoteDocument* document() const
    {
        const auto& state = j_.model().openNote().state();
        return state.kind() == OpenNote::State::Kind::open ? state.document() : nullptr;
    }
    struct Seen {
        std::shared_ptr<NoteDocument> document;
        QByteArray bytes;
        std::optional<FileStamp> stamp;
    };
    std::optional<Seen> openDocument() const
    {
        const auto& state = j_.model().openNote().state();
        if (state.kind() != OpenNote::State::Kind::open || !state.sharedDocument())
            return std::nullopt;
        return Seen{state.sharedDocument(), state.document()->fileBytes(), state.document()->knownStamp()};
    }
    // A note that closed saves what it held when it closed, typing of the same step
    // included; that is what its file must hold. Without edits it writes nothing, and the
    // file keeps what another program may have written just before. A note that stays
    // open and saved during the step (its autosave, or a reload) holds what its file
    // holds: the note may close later without another write, so its file is known now.
    void followOpenDocument()
    {
        const std::optional<Seen> before = std::exchange(opened_, openDocument());
        if (!before)
            return;
        if (opened_ && opened_->document == before->document) {
            NoteDocument& open = *opened_->document;
            if (opened_->stamp != before->stamp && !open.isEdited() && open.savesOnTheirWay() == 0 &&
                !open.hasConflict() && open.saveProblem() == NoteDocument::SaveProblem::none)
                if (const auto id = idIn(opened_->bytes))
                    expect(*id, opened_->bytes, QStringLiteral("the open note after its save"));
            return;
        }
        waitUntilStill();
        NoteDocument& closed = *before->document;
        const bool wrote = closed.isEdited() || closed.knownStamp() != before->stamp;
        if (!wrote)
            return;
        // A closing save that failed keeps the text for the note's next opening, where a
        // later save lands it; the next check looks again.
        if (closed.saveProblem() != NoteDocument::SaveProblem::none) {
            unsettled_.push_back(before->document);
            return;
        }
        const QByteArray held = closed.fileBytes();
        if (const auto id = idIn(held))
            expect(*id, held, QStringLiteral("a note that closed"));
    }

    // The window answers: a job posted now runs soon.
    bool answers()
    {
        bool ran = false;
        QTimer::singleShot(0, &j_.window(), [&ran] { ran = true; });
        return Journey::waitFor([&] { return ran; }, 10000);
    }

    void act(int pick)
    {
        if (pick < 12)
            return clickFolder();
        if (pick < 26)
            return clickRow();
        if (pick < 40)
            return typeText();
        if (pick < 44)
            return pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("Return"));
        if (pick < 50)
            return toggleMode();
        if (pick < 55)
            return pressKey(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("Ctrl+Z"));
        if (pick < 58)
            return pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Ctrl+Shift+Z"));
        if (pick < 60)
            return menuUndo();
        if (pick < 63)
            return arrowInSidebar();
        if (pick < 66)
            return switchLayout();
        if (pick < 70)
            return tickTask();
        if (pick < 72)
            return pressKey(Qt::Key_B, Qt::ControlModifier, QStringLiteral("Ctrl+B"));
        if (pick < 74)
            return pressKey(Qt::Key_I, Qt::ControlModifier, QStringLiteral("Ctrl+I"));
        if (pick < 76)
            return find();
        if (pick < 78)
            return searchAll();
        if (pick < 81)
            return fileMenu();
        if (pick < 83)
            return newNote();
        if (pick < 90)
            return outsideEdit();
        if (pick < 94)
            return outsideRename();
        if (pick < 96)
            return focusSomewhere();
        if (pick < 98)
            return clickLink();
        return preferences();
    }

    void skip(const QString& what) { record(QStringLiteral("(skipped) ") + what); }

    void clickFolder()
    {
        std::vector<QModelIndex> rows;
        FolderTreeModel& tree = j_.sidebar().folderModel();
        std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree.rowCount(parent); ++row) {
                const QModelIndex index = tree.index(row, 0, parent);
                rows.push_back(index);
                collect(index);
            }
        };
        collect({});
        if (rows.empty())
            return skip(QStringLiteral("click a folder"));
        const FolderSelection chosen = tree.selectionAt(rows[std::size_t(below(int(rows.size())))]);
        record(QStringLiteral("click folder ") + describe(chosen));
        j_.clickFolder(chosen);
    }

    void clickRow()
    {
        if (j_.model().library().layout() == NotesLayout::board)
            return clickCard();
        NoteList& list = j_.list();
        const int count = list.model()->rowCount();
        if (count == 0)
            return skip(QStringLiteral("click a row"));
        const int row = below(count);
        const ShownItem& item = list.rows().rowAt(row);
        const QString file = item.entry ? item.entry->path.description() : QStringLiteral("(today's invitation)");
        record(QStringLiteral("click row ") + file);
        const QModelIndex index = list.model()->index(row, 0);
        list.scrollTo(index);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(index).center());
        Journey::settle();
    }

    void clickCard()
    {
        NoteBoard& board = j_.board();
        const int count = int(board.model().cards().size());
        if (count == 0)
            return skip(QStringLiteral("click a card"));
        const int position = below(count);
        const bool toggle = below(4) == 0;
        record(QStringLiteral("click card %1%2").arg(position).arg(toggle ? QStringLiteral(" with Ctrl") : QString()));
        QTest::mouseClick(board.viewport(), Qt::LeftButton, toggle ? Qt::ControlModifier : Qt::NoModifier,
                          board.viewportPoint(board.cardRect(position).center()));
        Journey::settle();
    }

    void typeText()
    {
        QPointer<NoteTextView> view = j_.textView();
        if (!view || view->isReadOnly())
            return skip(QStringLiteral("type"));
        const QString text = QStringLiteral(" ") + token();
        record(QStringLiteral("type '") + text + u'\'');
        if (!view->hasFocus())
            j_.focusText();
        if (!view)
            return;  // replaced by a reload meanwhile
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        j_.type(text);
    }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& name)
    {
        record(QStringLiteral("press ") + name);
        j_.press(key, modifiers);
    }

    bool focusTakesTyping() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(focus))
            return !text->isReadOnly();
        return false;
    }

    void menuUndo()
    {
        const bool redo = below(2) == 0;
        record(redo ? QStringLiteral("Edit ▸ Redo") : QStringLiteral("Edit ▸ Undo"));
        j_.commands().action(redo ? C::redo : C::undo)->trigger();
        Journey::settle();
    }

    void toggleMode()
    {
        record(QStringLiteral("press Ctrl+E"));
        j_.press(QKeySequence(Qt::CTRL | Qt::Key_E));
    }

    void arrowInSidebar()
    {
        const bool down = below(2) == 0;
        record(QStringLiteral("arrow %1 in the sidebar").arg(down ? QStringLiteral("down") : QStringLiteral("up")));
        j_.sidebar().setFocus();
        Journey::settle();
        j_.press(down ? Qt::Key_Down : Qt::Key_Up);
    }

    void switchLayout()
    {
        const bool board = j_.model().library().layout() == NotesLayout::list;
        record(board ? QStringLiteral("press Ctrl+2") : QStringLiteral("press Ctrl+1"));
        j_.press(QKeySequence(Qt::CTRL | (board ? Qt::Key_2 : Qt::Key_1)));
    }

    void tickTask()
    {
        const std::size_t boxes = j_.taskBoxes().size();
        if (boxes == 0 || (j_.textView() && j_.textView()->isReadOnly()))
            return skip(QStringLiteral("tick a task"));
        const int which = below(int(boxes));
        record(QStringLiteral("tick task %1 in the %2").arg(which).arg(j_.textView() ? QStringLiteral("editor") : QStringLiteral("reading view")));
        j_.clickTaskBox(std::size_t(which));
    }

    void find()
    {
        record(QStringLiteral("press Ctrl+F, type, Escape"));
        j_.press(QKeySequence(Qt::CTRL | Qt::Key_F));
        // The match stays selected after Escape, and the next Return or typing replaces
        // it: never the marker the run knows its notes by.
        if (focusTakesTyping() && !qobject_cast<NoteTextView*>(QApplication::focusWidget()))
            j_.type(QStringLiteral("Trip"));
        j_.press(Qt::Key_Escape);
    }

    void searchAll()
    {
        record(QStringLiteral("press Ctrl+K, type, Escape"));
        j_.press(QKeySequence(Qt::CTRL | Qt::Key_K));
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) == j_.notebook().searchField())
            j_.type(below(2) ? QStringLiteral("trip") : QStringLiteral("id"));
        if (below(2))
            j_.press(Qt::Key_Escape);
    }

    void fileMenu()
    {
        static const QStringList items = {QStringLiteral("Move to Trash"), QStringLiteral("Put Back"),
                                          QStringLiteral("Work"), QStringLiteral("Pictures")};
        const QString item = items[below(int(items.size()))];
        record(QStringLiteral("File ▸ ") + item);
        j_.choose(QStringLiteral("File"), item);
    }

    void newNote()
    {
        record(QStringLiteral("press Ctrl+N, type a title, Return"));
        j_.press(QKeySequence(Qt::CTRL | Qt::Key_N));
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) && below(2)) {
            j_.type(QStringLiteral("New ") + token());
            j_.press(Qt::Key_Return);
        }
    }

    std::vector<std::pair<int, QString>> notesOnDisk() const
    {
        std::vector<std::pair<int, QString>> found;
        QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = QDir(j_.root()).relativeFilePath(files.next());
            if (const auto id = idIn(j_.read(file)))
                found.emplace_back(*id, file);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    bool isOpenFile(const QString& file) const
    {
        const auto& state = j_.model().openNote().state();
        return state.kind() != OpenNote::State::Kind::none && state.path() == Journey::note(file);
    }

    // A closing save, or a move, rename or Trash of the window's, may still be on its way
    // (a question answered, a save before the move); what another program writes meanwhile
    // may land at a name the window has just left, and no user could say what then belongs
    // where. A note just made is not yet chosen and opened until the folder shows it. The
    // run's other program waits until the window is still.
    bool waitUntilStill() const
    {
        const auto done = [](const auto& task) { return !task || task->isFinished(); };
        Journey::settle();
        const bool still = Journey::waitFor([&] {
            FolderWrites& writes = j_.model().writes();
            return done(j_.model().openNote().closingTask()) && done(writes.current()) && done(writes.waiting()) &&
                   !j_.model().library().awaiting();
        });
        Journey::settle();
        return still;
    }
    // A note that closed while the window came to rest did so before what the other
    // program does next, and its closing save is accounted for first.
    bool windowIsStill()
    {
        const bool still = waitUntilStill();
        followOpenDocument();
        return still;
    }

    // Another program appends a line to a note, the open one too. The window takes it in
    // before the next action: what the note holds is then known again.
    void outsideEdit()
    {
        if (!windowIsStill())
            return skip(QStringLiteral("outside edit"));
        const auto notes = notesOnDisk();
        if (notes.empty())
            return skip(QStringLiteral("outside edit"));
        const auto& [id, file] = notes[std::size_t(below(int(notes.size())))];
        const QByteArray added = "outside " + token().toUtf8() + "\n";
        const QByteArray bytes = j_.read(file) + added;
        record(QStringLiteral("outside edit of ") + file);
        j_.writeOutside(file, bytes, QDateTime::currentDateTime().addSecs(below(3) - 1));
        expect(id, bytes, QStringLiteral("another program's edit"));
        // A note still opening reads the file before or after the change; either way it
        // shows the change once it is open. The folder's watch may take its time on a
        // machine under load.
        if (isOpenFile(file) && !Journey::waitFor([&] {
                if (j_.model().openNote().state().kind() == OpenNote::State::Kind::opening)
                    return false;
                if (!isOpenFile(file))
                    return true;  // another note took its place; this one is read again when next opened
                NoteDocument* doc = document();
                return !doc || doc->hasConflict() || doc->fileBytes().contains(added);
            }, 30000))
            ADD_FAILURE() << "the open note " << file.toStdString() << " never showed another program's change ("
                          << describeOpenNote() << ")";
        Journey::settle();
    }

    void outsideRename()
    {
        if (!windowIsStill())
            return skip(QStringLiteral("outside rename"));
        const auto notes = notesOnDisk();
        if (notes.empty())
            return skip(QStringLiteral("outside rename"));
        const QString file = notes[std::size_t(below(int(notes.size())))].second;
        if (file.startsWith(u".trash"))
            return skip(QStringLiteral("outside rename of ") + file);
        // One mark of the rename at a time, so that a long run's names stay far from the
        // length a name may have.
        static const QRegularExpression marks(QStringLiteral(R"((-w\d+)+\.md$)"));
        QString renamed = file;
        renamed.replace(marks, QStringLiteral(".md"));
        renamed = renamed.left(renamed.size() - 3) + u'-' + token() + QStringLiteral(".md");
        record(QStringLiteral("outside rename of ") + file + QStringLiteral(" to ") + renamed);
        j_.renameOutside(file, renamed);
        Journey::settle();
    }

    void focusSomewhere()
    {
        const int where = below(4);
        record(QStringLiteral("focus %1").arg(QStringList{QStringLiteral("list"), QStringLiteral("board"),
                                                          QStringLiteral("sidebar"), QStringLiteral("text")}[where]));
        switch (where) {
        case 0: j_.list().setFocus(); break;
        case 1: j_.board().setFocus(); break;
        case 2: j_.sidebar().setFocus(); break;
        default: j_.focusText(); break;
        }
        Journey::settle();
    }

    // A click on the first link shown: Ctrl-click in the editor, a click in the reading view.
    void clickLink()
    {
        if (NoteTextView* view = j_.textView()) {
            const int at = view->noteDocument()->text().indexOf(QStringLiteral("]("));
            if (at < 0)
                return skip(QStringLiteral("click a link"));
            QTextCursor cursor(view->document());
            cursor.setPosition(at - 1);
            record(QStringLiteral("Ctrl-click the link in the editor"));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->cursorRect(cursor).center());
            Journey::settle();
            return;
        }
        NoteReader* reader = j_.reader();
        if (!reader || !reader->view())
            return skip(QStringLiteral("click a link"));
        ReaderColumn* view = reader->view();
        for (std::size_t part = 0; part < view->placedParts(); ++part)
            for (QTextBlock block = view->part(part).document->begin(); block.isValid(); block = block.next())
                for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                    if (fragment.fragment().charFormat().isAnchor()) {
                        const ReaderColumn::Place at{part, fragment.fragment().position() + 1};
                        const double y = ColumnCaret::rect(*view, at).top();
                        view->verticalScrollBar()->setValue(int(y) - view->viewport()->height() / 2);
                        const QPointF scrolled(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
                        record(QStringLiteral("click the link in the reading view"));
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          (ColumnCaret::rect(*view, at).center() - scrolled).toPoint() + QPoint(1, 0));
                        Journey::settle();
                        return;
                    }
        skip(QStringLiteral("click a link"));
    }

    void preferences()
    {
        record(QStringLiteral("press Ctrl+, and close"));
        j_.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &j_.window() && top->isVisible() && top->windowTitle() == QStringLiteral("Preferences"))
                top->close();
        QApplication::setActiveWindow(&j_.window());
        Journey::settle();
    }

    QString compareDisk() const
    {
        std::map<int, QStringList> places;
        QDirIterator files(j_.root(), {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QString out;
        while (files.hasNext()) {
            const QString file = QDir(j_.root()).relativeFilePath(files.next());
            const QByteArray bytes = j_.read(file);
            const auto id = idIn(bytes);
            if (!id)
                continue;
            places[*id] << file;
            const auto want = expected_.find(*id);
            if (want != expected_.end() && linkless(bytes) != want->second)
                out += QStringLiteral("%1 holds\n%2\ninstead of (%3)\n%4\n")
                           .arg(file, QString::fromUtf8(linkless(bytes)), origins_.at(*id),
                                QString::fromUtf8(want->second));
        }
        bool lost = false;
        for (const auto& [id, want] : expected_) {
            Q_UNUSED(want);
            if (places[id].size() != 1)
                out += QStringLiteral("note id-%1 (%2) is at %3 places: %4\n")
                           .arg(id)
                           .arg(origins_.at(id))
                           .arg(places[id].size())
                           .arg(places[id].join(QStringLiteral(", ")));
            lost = lost || places[id].empty();
        }
        if (lost) {
            out += QStringLiteral("the project holds:\n");
            QDirIterator all(j_.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (all.hasNext()) {
                const QString file = QDir(j_.root()).relativeFilePath(all.next());
                out += QStringLiteral("  %1: %2\n").arg(file, QString::fromUtf8(j_.read(file).left(60).toPercentEncoding(" #-/")));
            }
        }
        return out;
    }

    // The open note's state, for a failure's message.
    std::string describeOpenNote() const
    {
        const auto& state = j_.model().openNote().state();
        const char* kinds[] = {"none", "opening", "open", "failed"};
        std::string out = std::string("state ") + kinds[int(state.kind())];
        if (NoteDocument* doc = document())
            out += std::string(", edited ") + (doc->isEdited() ? "yes" : "no") + ", saves on their way " +
                   std::to_string(doc->savesOnTheirWay()) + ", save problem " + std::to_string(int(doc->saveProblem()));
        return out;
    }

    // What a note must hold from now on, and which action said so, for the report.
    void expect(int id, const QByteArray& bytes, const QString& why)
    {
        expected_[id] = linkless(bytes);
        origins_[id] = QStringLiteral("%1 after action %2").arg(why).arg(log_.size());
    }

    Journey& j_;
    std::mt19937_64 random_;
    std::map<int, QByteArray> expected_;
    std::map<int, QString> origins_;
    std::vector<std::shared_ptr<NoteDocument>> unsettled_;
    // The open note as the current action found it.
    std::optional<Seen> opened_;
    QStringList log_;
    int typed_ = 0;
};

TEST(RandomActions, TheWindowAnswersAndTheNotesHoldWhatTheActionsExplain)
{
    const int actions = numberFrom("PENNWICK_RANDOM_ACTIONS", 0);
    if (actions <= 0)
        GTEST_SKIP() << "PENNWICK_RANDOM_ACTIONS is not set";
    const auto seed = std::uint64_t(numberFrom("PENNWICK_RANDOM_SEED", 1));
    Journey j(smallProject());
    ActionRun run(j, seed);
    const auto replay = [&] {
        return QStringLiteral("seed %1 (PENNWICK_RANDOM_SEED=%1 PENNWICK_RANDOM_ACTIONS=%2), actions:\n  %3")
            .arg(seed)
            .arg(run.log().size())
            .arg(run.log().join(QStringLiteral("\n  ")))
            .toStdString();
    };
    std::cout << "random actions: seed " << seed << ", " << actions << " actions\n";
    for (int done = 1; done <= actions; ++done) {
        ASSERT_TRUE(run.step()) << "the window stopped answering; " << replay();
        if (done % 250 == 0 || done == actions) {
            QString why;
            ASSERT_TRUE(run.check(&why)) << why.toStdString() << replay();
        }
    }
    // The program ends as a user quits it: right after the last action when that is sound,
    // else once its saves have landed.
    QString why;
    run.end(true);
    EXPECT_TRUE(run.compareAfterTheEnd(&why)) << why.toStdString() << replay();
}

}  // namespace randomActions
