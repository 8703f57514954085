/*
 * Checks what the model hands to the note's editor and how a click on a task box changes the text.
 * Requests come out of editorRequest one at a time and stay there until editorRequestDone is
 * called with the matching request. Clicks go through toggleTask, which edits the open document
 * and puts the step on the window's undo, not on the document's own history. Ticking sets up the
 * list note for those tests. The last test covers when text may be edited.
 */
#include "app/models/application/tests/AppModelHarness.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "core/markdown/TaskList.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPointer>

using namespace pennwick;
using namespace pennwick::testing;

namespace editorTest {

const NotePath list(FolderPath::root(), QStringLiteral("List.md"));

std::vector<NoteSpec> notes()
{
    // Box 0 is empty and box 1 is ticked, so one text serves for both directions of a click. The
    // tests below pass 2 as the count of boxes for this note.
    return {{FolderPath::root(), QStringLiteral("List"), QStringLiteral("- [ ] milk\n- [x] bread\n"), 1},
            {FolderPath::root(), QStringLiteral("Other"), QStringLiteral("text"), 2}};
}

TEST(EditorRequests, FocusComesBeforeFind)
{
    ModelFixture f;
    f.openProject(notes());
    f.openNote(list);
    // Both a focus and a find are now pending, and the model has to choose which to give out
    // first.
    f.model->library().setAwaiting(AwaitedWrite::focusing(list, NoteStart::text));
    f.model->find(FindAction::next);

    ASSERT_EQ(f.model->editorRequest(), EditorRequest::focus(list, NoteStart::text));
    // Reporting the focus as done clears the awaited write in the library, which lets the find
    // that was waiting behind it come out next.
    f.model->editorRequestDone(*f.model->editorRequest());
    EXPECT_FALSE(f.model->library().awaiting());
    ASSERT_EQ(f.model->editorRequest(), EditorRequest::find(FindAction::next));
    f.model->editorRequestDone(EditorRequest::find(FindAction::next));
    EXPECT_FALSE(f.model->editorRequest());
}

TEST(EditorRequests, FindNeedsAnOpenNote)
{
    ModelFixture f;
    f.openProject(notes());
    // Counts signals as well as checking the value, since a find that was set and cleared again
    // would leave the value empty too.
    int told = 0;
    QObject::connect(f.model.get(), &AppModel::pendingFindChanged, [&] { ++told; });
    f.model->find(FindAction::show);
    EXPECT_FALSE(f.model->pendingFind());
    EXPECT_EQ(told, 0);
}

TEST(EditorRequests, OnlyTheRequestCarriedOutIsCleared)
{
    ModelFixture f;
    f.openProject(notes());
    f.openNote(list);
    f.model->find(FindAction::show);
    // The pending action is show, so word that next was carried out must not clear it.
    f.model->editorRequestDone(EditorRequest::find(FindAction::next));
    EXPECT_TRUE(f.model->pendingFind()) << "another find action";

    // Same note and same start as the request reported below; just the kind of awaited write
    // differs, and that is enough to keep it.
    const auto created = AwaitedWrite::created(list, NoteStart::title);
    f.model->library().setAwaiting(created);
    f.model->editorRequestDone(EditorRequest::focus(list, NoteStart::title));
    EXPECT_EQ(f.model->library().awaiting(), std::optional(created)) << "not a focusing write";
}

TEST(EditorRequests, AFindForANoteNoLongerOpenWaits)
{
    ModelFixture f;
    f.openProject(notes());
    f.openNote(list);
    f.model->find(FindAction::showReplace);
    // The find was asked for while List was open. With Other open it stays pending but is not
    // offered, so it cannot run in the wrong note.
    f.openNote(NotePath(FolderPath::root(), QStringLiteral("Other.md")));
    EXPECT_TRUE(f.model->pendingFind());
    EXPECT_FALSE(f.model->editorRequest());
}

// The list note open in the model, whose steps go on the model's window undo.
struct Ticking {
    ModelFixture f;
    std::shared_ptr<WatchedPort> port;

    Ticking()
    {
        port = f.openProject(notes());
        f.openNote(list);
    }
    // Dereferences the open note's document, so it may be called just while a note is open, as the
    // constructor leaves it.
    NoteDocument& document() { return *f.model->openNote().state().document(); }
    WindowUndo& undo() { return f.model->undo(); }
};

TEST(TaskBoxes, AClickIsAStepOfTheWindowsUndoUnderItsName)
{
    struct Case {
        qsizetype index;
        const char* text;
        const char* undoName;
    };
    const std::vector<Case> cases = {
        {0, "- [x] milk\n- [x] bread\n", "Check Task"},
        {1, "- [ ] milk\n- [ ] bread\n", "Uncheck Task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.undoName);
        Ticking t;
        NoteDocument& document = t.document();
        const QString before = document.text();
        // Taken before the click, because the check is that the number grows, whatever opening the
        // note had brought it to.
        const int reloads = document.reloads();
        t.f.model->toggleTask(c.index, 2, document);
        EXPECT_EQ(document.text(), QString::fromUtf8(c.text));
        EXPECT_GT(document.reloads(), reloads) << "the reading is made again";
        EXPECT_TRUE(document.isEdited());
        // The editor's history and the window's undo are separate: if the click were in both, it
        // could be undone twice.
        EXPECT_FALSE(document.canUndo()) << "the editor's own history stays as it was";
        ASSERT_TRUE(t.undo().canUndo());
        EXPECT_EQ(t.undo().undoName(), QString::fromUtf8(c.undoName));
        t.undo().undo();
        EXPECT_EQ(document.text(), before);
        EXPECT_FALSE(t.undo().canUndo()) << "one click, one step";
    }
}

TEST(TaskBoxes, AClickOnTheFirstScreensOfALongNoteTicksItsBox)
{
    // The reading view shows a long note's first screens, "- [ ] milk\n" with one box, while
    // the rest is read; a click there counts the boxes it shows, not the note's.
    Ticking t;
    NoteDocument& document = t.document();
    // The shown part is the first line, 11 characters. It holds one box, so the click passes a
    // count of 1 although the whole note has 2, and the length tells the model which part to count
    // in.
    const qsizetype firstScreens = QStringLiteral("- [ ] milk\n").size();
    t.f.model->toggleTask(0, 1, document, firstScreens);
    EXPECT_EQ(document.text(), QStringLiteral("- [x] milk\n- [x] bread\n"));
    ASSERT_TRUE(t.undo().canUndo());
    t.undo().undo();
    EXPECT_EQ(document.text(), QStringLiteral("- [ ] milk\n- [x] bread\n"));
}

TEST(TaskBoxes, AnUndoneClickIsRedoneAndUndoneAgain)
{
    Ticking t;
    NoteDocument& document = t.document();
    t.f.model->toggleTask(0, 2, document);
    const QString ticked = document.text();
    // The redo can be offered once the step has been taken back; after it the step must be ready
    // to undo again, with the same text both times.
    t.undo().undo();
    ASSERT_TRUE(t.undo().canRedo());
    t.undo().redo();
    EXPECT_EQ(document.text(), ticked);
    EXPECT_FALSE(t.undo().canRedo());
    t.undo().undo();
    EXPECT_EQ(document.text(), QStringLiteral("- [ ] milk\n- [x] bread\n"));
}

TEST(TaskBoxes, AClicksStepGoesWithItsText)
{
    Ticking t;
    NoteDocument& document = t.document();
    t.f.model->toggleTask(0, 2, document);
    ASSERT_TRUE(t.undo().canUndo());
    // Steps are filed under the text document they change, so clearing by that document must take
    // the click's step with it.
    t.undo().removeAll(document.textDocument());
    EXPECT_FALSE(t.undo().canUndo()) << "the step belongs to the note's text";
}

TEST(TaskBoxes, UndoingAClickLeavesABoxChangedSinceAlone)
{
    Ticking t;
    NoteDocument& document = t.document();
    t.f.model->toggleTask(0, 2, document);
    // The box changes back outside the window's undo.
    const auto back = TaskList::toggle(0, 2, document.text(), text::TextRange{0, 0});
    ASSERT_TRUE(back);
    // Box 0 is ticked by the click and this change empties it again, leaving the step on the
    // window's undo with nothing left to take back.
    ASSERT_TRUE(document.applyOutsideChange(*back));
    EXPECT_EQ(document.text(), QStringLiteral("- [ ] milk\n- [x] bread\n"));
    ASSERT_TRUE(t.undo().canUndo());
    // An undo that simply flipped the box would tick it here; the text has to stay as it is.
    t.undo().undo();
    EXPECT_EQ(document.text(), QStringLiteral("- [ ] milk\n- [x] bread\n")) << "the step no longer fits";
}

TEST(TaskBoxes, AClickIsRefusedWhenItCannotApply)
{
    struct Case {
        const char* name;
        qsizetype index;
        qsizetype count;
        bool writeRunning;
        NoteAccess access;
    };
    // The note has 2 boxes: a count of 3 means the click came from a different reading of the
    // text, and index 2 is one past the last box, since they are numbered from 0.
    const std::vector<Case> cases = {
        {"the count differs", 0, 3, false, NoteAccess::editable},
        {"no such box", 2, 2, false, NoteAccess::editable},
        {"a write runs", 0, 2, true, NoteAccess::editable},
        {"read only", 0, 2, false, NoteAccess::readOnly},
        {"in the trash", 0, 2, false, NoteAccess::inTrash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticking t;
        NoteDocument& document = t.document();
        document.setAccess(c.access);
        Gate gate;
        std::shared_ptr<AsyncTask> write;
        if (c.writeRunning) {
            // Holding a new note's creation at the gate keeps a write running for as long as the
            // click is tried.
            t.port->createGate = &gate;
            write = t.f.model->organizer().newNote();
            ASSERT_TRUE(write);
        }
        const QString before = document.text();
        t.f.model->toggleTask(c.index, c.count, document);
        EXPECT_EQ(document.text(), before);
        EXPECT_FALSE(t.undo().canUndo());
        // Opened in every case, though it matters just where a write waits. That write has to
        // finish inside the loop body, because the port points at this case's gate.
        gate.open();
        if (write)
            finish(write);
    }
}

TEST(TextFormatting, BoldAndItalicFollowTheModeAndTheNotesAccess)
{
    ModelFixture f;
    auto port = f.openProject(notes());
    EXPECT_FALSE(f.model->canEditText()) << "no note";
    f.openNote(list);
    EXPECT_TRUE(f.model->canEditText());

    Gate gate;
    port->createGate = &gate;
    auto write = f.model->organizer().newNote();
    // Unlike a click on a task box, which a running write refuses, editing the text stays possible
    // meanwhile.
    EXPECT_TRUE(f.model->canEditText()) << "a running write does not matter";
    gate.open();
    finish(write);

    f.model->openNote().state().document()->setAccess(NoteAccess::readOnly);
    EXPECT_FALSE(f.model->canEditText());
    // Access is given back first, so that the read mode alone accounts for the refusal that
    // follows.
    f.model->openNote().state().document()->setAccess(NoteAccess::editable);
    f.model->setMode(NoteMode::read);
    EXPECT_FALSE(f.model->canEditText());
}

}  // namespace editorTest
