// The detail pane: its messages, the badges, the tint, the title field and the editor
// requests it carries out, on a note opened from an in-memory project.

#include "app/models/browsing/NoteLooks.h"
#include "app/views/detail-pane/MessageView.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/detail-pane/PaneMessages.h"
#include "app/views/detail-pane/tests/TestPaneSource.h"
#include "app/views/note-editor/NoteEditor.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/note-document/OpenNote.h"
#include "app/views/note-editor/FindBar.h"
#include "app/views/note-view/tests/EditorTesting.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/ProjectPaths.h"
#include "testing/QtEvents.h"
#include "testing/QtApplication.h"

#include <qcoro/qcorotask.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QFrame>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace paneTest {

// This path has to match the folder and title of the note in project(), because open() looks it up
// in that fixture.
const NotePath plans = note("Ideas/Trip plans.md");

// Each call builds a new project, so tests share no notes. The fixed instant keeps the note's time
// independent of the clock of the machine that runs the test.
std::shared_ptr<FixtureFolder> project()
{
    return std::make_shared<FixtureFolder>(
        QStringLiteral("Project"),
        std::vector<FixtureFolder::Note> {
            {folder("Ideas"), QStringLiteral("Trip plans"),
             QStringLiteral("# Coast\n\n- [ ] book the train\n- [x] pack\n\nSee the map."), 0, NoteColor::none,
             std::nullopt}},
        Instant::fromSeconds(1'800'000'000));
}

// Runs forState() over a table of states and compares all three parts of each message. The open
// state is left out, as it has no message.
TEST(PaneMessages, EveryStateWithoutANoteHasItsMessage)
{
    using S = OpenNote::State;
    // One row: the three arguments of forState(), then the texts expected from it. The row with
    // one selected note and the trash flag set shows that the flag changes nothing below two
    // notes.
    struct Case {
        S state;
        std::size_t selected;
        bool trash;
        const char* title;
        const char* symbol;
        const char* description;  // "" for none
    };
    const Case cases[] = {
        {S::opening(plans, NoteOpening::reading), 1, false, "Opening the note…", "doc.text", ""},
        {S::opening(plans, NoteOpening::downloading), 1, false, "Downloading from the sync folder…",
         "icloud.and.arrow.down", "The note opens as soon as it arrives."},
        {S::failed(plans, NoteFailure::unavailable), 1, false, "This note can’t be opened", "exclamationmark.triangle",
         "The file may have moved, or the folder is out of reach for now."},
        {S::failed(plans, NoteFailure::notText), 1, false, "This note isn’t plain text", "doc.questionmark",
         "Pennwick leaves it untouched. The app that made it can still open it."},
        {S::failed(plans, NoteFailure::tooLarge), 1, false, "This note can’t be opened", "exclamationmark.triangle",
         "It is too large: Pennwick opens notes up to 64 MB and leaves this one untouched. Another app can still "
         "open it."},
        {S::failed(plans, NoteFailure::unreadable), 1, false, "This note can’t be opened", "exclamationmark.triangle",
         "Its file doesn’t let Pennwick read it. Check its permissions in the file manager."},
        {S::none(), 0, false, "No note open", "doc.text", "Pick one from the list, or start a new one."},
        {S::none(), 1, true, "No note open", "doc.text", "Pick one from the list, or start a new one."},
        {S::none(), 3, true, "3 notes selected", "doc.on.doc",
         "Right-click to put them back or delete them for good, all at once."},
        {S::none(), 3, false, "3 notes selected", "doc.on.doc",
         "Right-click to move them, give them a color or send them to the Trash together."},
    };
    for (const Case& c : cases) {
        const auto message = PaneMessages::forState(c.state, c.selected, c.trash);
        // Stops at a missing message, since the lines below dereference it; the title in the
        // output names the row.
        ASSERT_TRUE(message.has_value()) << c.title;
        EXPECT_EQ(message->title, QString::fromUtf8(c.title));
        EXPECT_EQ(message->symbol, QString::fromUtf8(c.symbol));
        // A missing description and an empty one both compare equal to "" here, so this check does
        // not tell them apart.
        EXPECT_EQ(message->description.value_or(QString()), QString::fromUtf8(c.description));
    }
}

TEST(PaneMessages, BadgesSayWhyTheTextCannotChange)
{
    EXPECT_FALSE(PaneMessages::badge(NoteAccess::editable));
    // Compares whole messages, so a description added to a badge would fail here as well as a
    // changed title or symbol.
    EXPECT_EQ(PaneMessages::badge(NoteAccess::readOnly),
              (PaneMessage {QStringLiteral("Read only"), QStringLiteral("lock"), {}}));
    EXPECT_EQ(PaneMessages::badge(NoteAccess::inTrash),
              (PaneMessage {QStringLiteral("In the Trash. Put it back to write in it."), QStringLiteral("trash"), {}}));
}

// A pane over an open-note model, with the requests it carried out.
struct Pane {
    // Members are destroyed in reverse order, so the pane goes first, while the source it was made
    // with and the list its signal writes to still exist. Keep it declared last.
    std::shared_ptr<FixtureFolder> port = project();
    pennwick::testing::TestPaneSource source;
    std::vector<EditorRequest> done;
    std::unique_ptr<NoteDetail> pane;

    Pane()
    {
        // Widgets need a QApplication before they are constructed, which is why the pane is made
        // in this body and not in a member initializer.
        pennwick::testing::application<QApplication>();
        pane = std::make_unique<NoteDetail>(source);
        // Plays the part of the request's owner: it notes the request as done and clears it from
        // the source. The copy is taken before the reset, so it holds even if the reference points
        // at the stored request.
        QObject::connect(pane.get(), &NoteDetail::editorRequestDone, [this](const EditorRequest& r) {
            done.push_back(r);
            source.request.reset();
        });
        pane->resize(640, 520);
    }

    // Waits for the model to finish showing the path, then lets pending events run so that the
    // pane has caught up when this returns. It passes the port as it stands, so a test that wants
    // another project must replace it first.
    void open(std::optional<NotePath> path = plans)
    {
        QCoro::waitFor(source.note.show(std::move(path), port));
        pennwick::testing::settle();
    }
    // Needed by each test that looks at the focus: a widget has the keyboard focus only in a
    // shown, active window. Tests that skip it check a pane that was never on screen.
    void showOnScreen()
    {
        pane->show();
        QApplication::setActiveWindow(pane.get());
        pennwick::testing::settle();
    }
};

TEST(NoteDetail, ShowsTheMessageOrTheNoteWithItsTitle)
{
    Pane p;
    EXPECT_EQ(p.pane->message()->titleText(), QStringLiteral("No note open"));
    // The source's fields are plain values, so setting one tells the pane nothing; the test has to
    // emit changed() afterwards.
    p.source.selected = 3;
    emit p.source.changed();
    EXPECT_EQ(p.pane->message()->titleText(), QStringLiteral("3 notes selected"));

    // Nothing is emitted after this change: opening the note has to be enough to make the pane
    // replace its message.
    p.source.selected = 1;
    p.open();
    ASSERT_NE(p.pane->titleField(), nullptr);
    EXPECT_EQ(p.pane->titleField()->text(), QStringLiteral("Trip plans"));
    ASSERT_NE(p.pane->editor(), nullptr);
    EXPECT_FALSE(p.pane->showsBadge()) << "an editable note has no badge";
}

TEST(NoteDetail, ReadOnlyNotesShowTheirBadgeAndPlainTitle)
{
    struct Case {
        NoteAccess access;
        const char* badge;  // "" for none
    };
    const Case cases[] = {{NoteAccess::readOnly, "Read only"},
                          {NoteAccess::inTrash, "In the Trash. Put it back to write in it."},
                          {NoteAccess::editable, ""}};
    // One pane goes through all three accesses, with editable last, so the way back from a label
    // to a field is tested too.
    Pane p;
    p.open();
    for (const Case& c : cases) {
        p.source.note.state().document()->setAccess(c.access);
        emit p.source.changed();
        const bool editable = c.access == NoteAccess::editable;
        EXPECT_EQ(p.pane->showsBadge(), !editable);
        if (!editable) {
            EXPECT_EQ(p.pane->badge()->text(), QString::fromUtf8(c.badge));
        }
        // Whether a NoteTitleField can be edited is settled in its constructor, so a change of
        // access means a new one. That is why the title field is fetched from the pane again in
        // each round instead of being kept in a variable.
        EXPECT_EQ(p.pane->titleField()->isEditable(), editable);
        EXPECT_EQ(p.pane->titleField()->text(), QStringLiteral("Trip plans"));
        EXPECT_EQ(p.pane->editor()->textView()->isReadOnly(), !editable);
    }
}

TEST(NoteDetail, TintFollowsTheNoteColour)
{
    Pane p;
    p.open();
    // Two cases that are easy to mix up: no color entry at all gives no tint, while the entry
    // NoteColor::none below has to give whatever the looks define for it.
    EXPECT_FALSE(p.pane->tint()) << "no entry, no tint";
    p.source.color = NoteColor::blue;
    emit p.source.changed();
    EXPECT_EQ(p.pane->tint(), NoteColorLooks::tint(TintPlace::note, TintAppearance::light, NoteColor::blue));
    p.source.color = NoteColor::none;
    emit p.source.changed();
    EXPECT_EQ(p.pane->tint(), NoteColorLooks::tint(TintPlace::note, TintAppearance::light, NoteColor::none));
}

TEST(NoteDetail, AFocusRequestAtTheTitleSelectsIt)
{
    Pane p;
    p.open();
    p.showOnScreen();
    p.source.request = EditorRequest::focus(plans, NoteStart::title);
    emit p.source.changed();
    // The request is carried out from the event loop, so the test waits for the done signal, for
    // up to 3 seconds, before it looks at the focus.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !p.done.empty(); }, 3000));
    EXPECT_TRUE(p.pane->titleField()->field()->hasFocus());
    // selectTitle() selects everything, so the first key typed replaces the title.
    EXPECT_EQ(p.pane->titleField()->field()->selectedText(), QStringLiteral("Trip plans"));
}

TEST(NoteDetail, FindInReadModeSwitchesToTheTextThenShowsTheFindBar)
{
    Pane p;
    p.open();
    // Switched before the pane is shown, so the request arrives when there is no text to search in
    // yet and the pane has to change the mode first.
    p.source.note.toggleMode();
    p.showOnScreen();
    p.source.request = EditorRequest::find(FindAction::show);
    emit p.source.changed();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !p.done.empty(); }, 3000));
    EXPECT_EQ(p.source.note.mode(), NoteMode::edit);
    ASSERT_NE(p.pane->editor(), nullptr);
    // isHidden() asks about the bar itself, not whether its parents are visible on the screen.
    EXPECT_FALSE(p.pane->editor()->findBar()->isHidden()) << p.done.size() << int(p.done[0].kind());
}

TEST(NoteDetail, AFocusRequestAtTheTextPutsTheCursorAtTheEnd)
{
    Pane p;
    p.open();
    p.showOnScreen();
    p.source.request = EditorRequest::focus(plans, NoteStart::text);
    emit p.source.changed();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !p.done.empty(); }, 3000));
    const QTextCursor cursor = p.pane->editor()->textView()->textCursor();
    // The count includes the document's closing paragraph separator: a text of "abc" counts 4
    // characters and its last cursor position is 3.
    EXPECT_EQ(cursor.position(), p.pane->editor()->textView()->document()->characterCount() - 1);
}

TEST(NoteDetail, TheNoteClosesCleanlyWhileItsTitleOrTextHasTheFocus)
{
    // A new pane for each round, so the second does not start from what closing left behind.
    // Nothing is typed into the title, so the field has no draft to commit as it is destroyed.
    for (const NoteFocus focus : {NoteFocus::text, NoteFocus::title}) {
        SCOPED_TRACE(focus == NoteFocus::text ? "text" : "title");
        Pane p;
        p.open();
        p.showOnScreen();
        if (focus == NoteFocus::text)
            p.pane->editor()->textView()->setFocus();
        else
            p.pane->titleField()->field()->setFocus();
        pennwick::testing::settle();
        // Without this the test could pass with the focus somewhere else and prove nothing about
        // closing.
        ASSERT_EQ(p.pane->focus(), focus);

        // As when the note goes away outside: its views go while they hold the focus.
        EXPECT_TRUE(QCoro::waitFor(p.source.note.close()));
        pennwick::testing::settle();
        EXPECT_EQ(p.pane->editor(), nullptr);
        EXPECT_EQ(p.pane->titleField(), nullptr);
        EXPECT_EQ(p.pane->focus(), std::nullopt);
        EXPECT_EQ(p.pane->message()->titleText(), QStringLiteral("No note open"));
    }
}

TEST(NoteDetail, ARequestWaitsUntilThePaneCanCarryItOutThenIsDoneOnce)
{
    // Set up before the pane, so that messages logged from its construction on are recorded too.
    AppLog::RecordingSink log;
    Pane p;
    p.open();  // not shown yet: the text cannot take the focus
    p.source.request = EditorRequest::focus(plans, NoteStart::text);
    // Announced while the pane is hidden: the request has to stay pending, neither reported as
    // done nor logged as given up.
    emit p.source.changed();
    pennwick::testing::settle();
    EXPECT_TRUE(p.done.empty());
    EXPECT_TRUE(log.messages(AppLog::Category::app).empty()) << "a waiting request is no error";

    p.showOnScreen();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !p.done.empty(); }, 3000));
    EXPECT_TRUE(p.pane->editor()->textView()->hasFocus());
    const QTextCursor cursor = p.pane->editor()->textView()->textCursor();
    EXPECT_EQ(cursor.position(), p.pane->editor()->textView()->document()->characterCount() - 1);
    // Gives a second, unwanted completion the time to show itself before the count is checked.
    pennwick::testing::settle();
    EXPECT_EQ(p.done.size(), 1u);
}

TEST(NoteTitleField, CommitsOnceAndEscapeRestores)
{
    Pane p;
    p.open();
    p.showOnScreen();
    // The same pointer is used to the end, which works because no step here moves or closes the
    // note, so its title field stays.
    QLineEdit* field = p.pane->titleField()->field();
    ASSERT_NE(field, nullptr);

    // The same title again, or only spaces around it: nothing is renamed.
    field->setFocus();
    // Selecting first makes the typed text replace the title. The key clicks count as user edits,
    // so they create a draft as real typing does.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("  Trip plans "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(p.source.renames.empty());
    // The spaces are gone as well: commit() found no rename and showed the title again.
    EXPECT_EQ(field->text(), QStringLiteral("Trip plans"));

    // Escape gives the title back.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Other"));
    // Escape leaves the field, and the loss of focus calls commit(). No rename may come of it,
    // because the draft was dropped first.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("Trip plans"));
    EXPECT_TRUE(p.source.renames.empty());

    // Return renames once and moves on to the text; leaving afterwards renames nothing more.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Coast trip"));
    // Two commits follow: one from Return, and one from the focus moving to the text. The second
    // finds the draft already written, so the list holds one rename.
    QTest::keyClick(field, Qt::Key_Return);
    pennwick::testing::settle();
    EXPECT_EQ(p.source.renames, (std::vector<std::pair<NotePath, QString>> {{plans, QStringLiteral("Coast trip")}}));
    EXPECT_TRUE(p.pane->editor()->textView()->hasFocus());

    // The rename did not move the note (the stub writes nothing): the old title returns.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return field->text() == QStringLiteral("Trip plans"); }, 2000));
    EXPECT_EQ(p.source.renames.size(), 1u);
}

TEST(NoteDetail, ScrolledTextStopsClearOfTheTitleDivider)
{
    Pane p;
    QString code = QStringLiteral("```\n");
    // Enough lines to scroll, all inside one code fence, so that the block's background fills the
    // top of the view once it has been scrolled.
    for (int i = 0; i < 200; ++i)
        code += QStringLiteral("code line %1\n").arg(i);
    code += QStringLiteral("```\n");
    p.port = std::make_shared<FixtureFolder>(
        QStringLiteral("Project"),
        std::vector<FixtureFolder::Note> {
            {folder("Ideas"), QStringLiteral("Trip plans"), code, 0, NoteColor::none, std::nullopt}},
        Instant::fromSeconds(1'800'000'000));
    p.source.color = NoteColor::green;
    p.open();
    p.showOnScreen();
    ASSERT_NE(p.pane->editor(), nullptr);
    QAbstractScrollArea* text = p.pane->editor()->textView();
    // Scrolls away from the start, so that a line in the middle of the block, and not its upper
    // edge, meets the top of the view.
    text->verticalScrollBar()->setValue(300);
    pennwick::testing::settle();

    const auto* divider = p.pane->findChild<QFrame*>(QStringLiteral("titleDivider"));
    ASSERT_NE(divider, nullptr);
    // Both edges are mapped into the pane's coordinates, since the divider and the viewport have
    // different parents. A divider of height h covers rows 0 to h - 1, so this is the first row
    // below it.
    const int lineBottom = divider->mapTo(p.pane.get(), QPoint(0, divider->height())).y();
    const int textTop = text->viewport()->mapTo(p.pane.get(), QPoint(0, 0)).y();
    EXPECT_GE(textTop - lineBottom, 8);
    // Right under the line the pane's own tinted background shows, not the code block.
    const QImage shot = p.pane->grab().toImage();
    // The positions are widget coordinates used as image pixels, which agree at a device pixel
    // ratio of 1. The point near the pane's corner gives the plain tinted background to compare
    // with.
    const QColor under = shot.pixelColor(60, lineBottom);
    const QColor pane = shot.pixelColor(4, 4);
    EXPECT_EQ(under.name(), pane.name());
    EXPECT_NE(shot.pixelColor(60, textTop + 1).name(), pane.name()) << "the code block lies at the text's top";
    const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(dir).filePath(QStringLiteral("pane-scrolled.png")));
}

TEST(NoteDetail, Screenshots)
{
    // The images are saved only when this variable names a folder; the checks run either way.
    const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
    Pane p;
    p.source.selected = 3;
    emit p.source.changed();
    p.showOnScreen();
    if (!dir.isEmpty())
        p.pane->grab().save(QDir(dir).filePath(QStringLiteral("pane-selected.png")));
    EXPECT_EQ(p.pane->message()->descriptionText(),
              QStringLiteral("Right-click to move them, give them a color or send them to the Trash together."));

    p.source.selected = 1;
    p.source.color = NoteColor::green;
    p.open();
    pennwick::testing::settle();
    if (!dir.isEmpty())
        p.pane->grab().save(QDir(dir).filePath(QStringLiteral("pane-note.png")));
    EXPECT_TRUE(p.pane->tint().has_value());
}

// The title, its divider, then the text: between the divider and the first line lie only the
// clearance that scrolled text stops at (8 px) and the text's own top inset (4 px), about a
// line's leading in all; a save notice that is not shown keeps no room.
TEST(NoteDetail, TheFirstLineSitsTheTextInsetBelowTheDivider)
{
    Pane p;
    p.open();
    p.showOnScreen();
    const auto* divider = p.pane->findChild<QFrame*>(QStringLiteral("titleDivider"));
    ASSERT_NE(divider, nullptr);
    ASSERT_NE(p.pane->editor(), nullptr);
    const int dividerBottom = divider->mapTo(p.pane.get(), QPoint(0, divider->height())).y();
    NoteTextView* text = p.pane->editor()->textView();
    // A cursor made from the document alone stands at its start, so this rectangle marks the top
    // of the first line.
    const QRect caret = text->cursorRect(QTextCursor(text->document()));
    const int lineTop = text->viewport()->mapTo(p.pane.get(), caret.topLeft()).y();
    const int viewportTop = text->viewport()->mapTo(p.pane.get(), QPoint(0, 0)).y();
    // The gap is checked in two parts, so a failure tells which one moved. Each may be off by one
    // pixel: 7 to 9 here, 3 to 5 below.
    EXPECT_NEAR(viewportTop - dividerBottom, 8, 1);
    EXPECT_NEAR(lineTop - viewportTop, 4, 1);
}

}  // namespace paneTest

namespace paneTest {

// A new look reaches the open note where it stands, through the source the pane was made
// with: the title takes the new size, and the editor keeps its text view, caret and undo.
TEST(NoteDetail, NewLooksReachTheOpenNoteInPlace)
{
    Pane p;
    p.open();
    ASSERT_NE(p.pane->editor(), nullptr);
    NoteTextView* text = p.pane->editor()->textView();
    // A QFont has its size in pixels or in points, and the unused one reads -1. The sum therefore
    // grows with the size in either unit: 22 pixels gives 21, and 28 gives 27.
    const int before = p.pane->titleField()->field()->font().pixelSize() + p.pane->titleField()->field()->font().pointSize();
    p.source.textLooks.noteSize = TextSize::extraLarge;
    emit p.source.looksChanged();
    pennwick::testing::settle();
    // Compares the pointers: a rebuilt text view would have lost the caret and the undo steps.
    EXPECT_EQ(p.pane->editor()->textView(), text) << "the editor stays";
    const int after = p.pane->titleField()->field()->font().pixelSize() + p.pane->titleField()->field()->font().pointSize();
    EXPECT_GT(after, before);
}

}  // namespace paneTest
