// Return, Tab and Shift-Tab on list lines, Bold and Italic, and the undo steps they make,
// all driven by key events on the editor offscreen.

#include "app/views/note-editor/tests/EditorHarness.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

using namespace pennwick;
using editortest::Harness;

namespace listKeysTest {

// Checks how editing keys and text commands change a note, by acting on an editor and comparing
// the whole result. Most tests follow one path: build a Harness from a text, place the caret or
// selection, send a key, then compare the text, the file bytes or the name of the undo step. The
// tables build a new Harness for each case, so no undo history or caret carries over. Where undo
// is tested the order of keys matters, since each undo takes back the latest step left.
TEST(ListKeys, ReturnTabAndBacktabFollowTheListRules)
{
    struct Case {
        const char* text;
        const char* caretAfter;  // the caret goes just after the first occurrence
        Qt::Key key;
        // Qt reports Shift+Tab as Key_Backtab with Shift held, and Enter on the number pad as
        // Key_Enter with the keypad modifier, so the cases send them that way.
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    const Case cases[] = {
        {"- one", "one", Qt::Key_Return, Qt::NoModifier, "- one\n- "},
        {"3. three", "three", Qt::Key_Return, Qt::NoModifier, "3. three\n4. "},
        {"- [x] done", "done", Qt::Key_Return, Qt::NoModifier, "- [x] done\n- [ ] "},
        {"> quoted", "quoted", Qt::Key_Enter, Qt::KeypadModifier, "> quoted\n> "},
        // An item that holds only its marker ends the list.
        {"- one\n- ", "- one\n- ", Qt::Key_Return, Qt::NoModifier, "- one\n"},
        // Outside lists and inside code the key does its ordinary work.
        {"plain", "plain", Qt::Key_Return, Qt::NoModifier, "plain\n"},
        {"```\n- code\n```", "code", Qt::Key_Return, Qt::NoModifier, "```\n- code\n\n```"},
        {"- one", "one", Qt::Key_Tab, Qt::NoModifier, "    - one"},
        {"\t- one", "one", Qt::Key_Tab, Qt::NoModifier, "\t\t- one"},
        {"    - one", "one", Qt::Key_Backtab, Qt::ShiftModifier, "- one"},
        {"plain", "pl", Qt::Key_Tab, Qt::NoModifier, "pl\tain"},
    };
    for (const Case& c : cases) {
        Harness h(QString::fromUtf8(c.text));
        // The marker must occur in the text. A miss makes indexOf return -1, and "one" would then
        // quietly put the caret at 2. The case with the bare item uses its whole text as the
        // marker, since "- " alone would be found in the first line.
        h.caretAfter(QString::fromUtf8(c.caretAfter));
        h.key(c.key, c.modifiers);
        EXPECT_EQ(h.text(), QString::fromUtf8(c.expected)) << c.text << " / key " << c.key;
    }
}

// Compares the bytes to be saved, because the line ends are the point here: a new line must get CR
// LF whether it comes from a key, from list continuation or from the clipboard.
TEST(ListKeys, NewLinesInACrLfNoteEndInCrLf)
{
    struct Case {
        const char* name;
        const char* caretAfter;
        // Takes the harness as an argument because the table is built before the harness of its
        // case exists.
        std::function<void(Harness&)> act;
        QByteArray saved;
    };
    // The last line has no break, so Return after "two" must add exactly one CR LF and nothing
    // else.
    const QByteArray note = "# Title\r\n\r\n- one\r\ntwo";
    const Case cases[] = {
        {"Return on a plain line", "two", [](Harness& h) { h.key(Qt::Key_Return); }, note + "\r\n"},
        {"Return in a list", "one", [](Harness& h) { h.key(Qt::Key_Return); },
         "# Title\r\n\r\n- one\r\n- \r\ntwo"},
        {"Return after the title", "Title", [](Harness& h) { h.key(Qt::Key_Return); },
         "# Title\r\n\r\n\r\n- one\r\ntwo"},
        {"lines pasted with LF", "two",
         [](Harness& h) {
             QApplication::clipboard()->setText(QStringLiteral(" x\ny\n"));
             h.key(Qt::Key_V, Qt::ControlModifier);
         },
         note + " x\r\ny\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(QString::fromUtf8(note));
        h.caretAfter(QString::fromUtf8(c.caretAfter));
        c.act(h);
        EXPECT_EQ(h.document->fileBytes(), c.saved);
    }
}

TEST(ListKeys, AListReturnIsOneStepOfItsOwn)
{
    Harness h(QStringLiteral("- one"));
    h.caretAfter(QStringLiteral("one"));
    h.key(Qt::Key_Return);
    h.type(QStringLiteral("two"));
    EXPECT_EQ(h.text(), QStringLiteral("- one\n- two"));
    // The caret is at the very end: 5 for "- one", 1 for the break, 2 for the new marker and 3 for
    // "two" make 11.
    EXPECT_EQ(h.selection(), (text::TextRange {11, 0}));

    h.key(Qt::Key_Z, Qt::ControlModifier);
    // The three typed letters go together, but the step stops short of the marker that Return put
    // in.
    EXPECT_EQ(h.text(), QStringLiteral("- one\n- "));
    h.key(Qt::Key_Z, Qt::ControlModifier);
    // The break and the marker go in one step; otherwise a bare "- " or an empty line would be
    // left behind.
    EXPECT_EQ(h.text(), QStringLiteral("- one"));
    h.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo brings back only the Return, not the letters typed after it.
    EXPECT_EQ(h.text(), QStringLiteral("- one\n- "));
}

TEST(InlineKeys, BoldWrapsAndUnwrapsAsOneNamedStep)
{
    Harness h(QStringLiteral("make this bold"));
    h.select(5, 4);
    h.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("make **this** bold"));
    // The two asterisks put in before the word move it from 5 to 7. The selection leaves the
    // markers out, so the second Ctrl+B has to find them just outside it to unwrap.
    EXPECT_EQ(h.selection(), (text::TextRange {7, 4})) << "the same words stay selected";
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Bold"));

    h.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("make this bold"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Bold"));

    // Typing after it is a step of its own, and so is the Bold before it.
    h.key(Qt::Key_End);
    h.type(QStringLiteral("!"));
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("make this bold"));
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("make **this** bold"));
}

// The spaces stay outside the markers, since Markdown does not read "* word *" as emphasis.
TEST(InlineKeys, ItalicWrapsTheTrimmedSelection)
{
    Harness h(QStringLiteral("a word here"));
    h.select(1, 6);  // " word " with its spaces
    h.key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(h.text(), QStringLiteral("a *word* here"));
    EXPECT_EQ(h.document->undoName(), QStringLiteral("Italic"));
}

TEST(TextCommands, EachReplacesOnlyItsOwnWordsAsOneNamedStep)
{
    // Lines around the selected one that a command must leave alone, a CR LF break among them.
    const QString around = QStringLiteral("*first* line\r\nstraße here\n");
    struct Case {
        const char* name;
        // A method of the view, called directly, so these cases test the command itself and not
        // its key.
        void (NoteTextView::*run)();
        text::TextRange selection;  // in the line "make this bold"
        const char* line;
    };
    const Case cases[] = {
        {"Bold", &NoteTextView::toggleStrong, {5, 4}, "make **this** bold"},
        {"Italic", &NoteTextView::toggleEmphasis, {5, 4}, "make *this* bold"},
        {"Make Upper Case", &NoteTextView::uppercaseWord, {6, 0}, "make THIS bold"},
        {"Capitalize", &NoteTextView::capitalizeWord, {0, 14}, "Make This Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = NoteDocument::fromText(around + QStringLiteral("make this bold\nlast *line*"));
        Harness h(std::move(document));
        const QString before = h.text();
        // Taken from the harness's text rather than counted by hand; "make" does not occur in the
        // lines before, so the first hit is the right line.
        const qsizetype line = before.indexOf(QStringLiteral("make"));
        h.select(line + c.selection.location, c.selection.length);
        // Attached after the selection is made, so it records just what the command does.
        QSignalSpy edits(h.document.get(), &NoteDocument::textEdited);
        (h.view().*c.run)();
        const QString after = QString(before).replace(QStringLiteral("make this bold"), QString::fromUtf8(c.line));
        EXPECT_EQ(h.text(), after);
        ASSERT_EQ(edits.size(), 1);
        const qsizetype at = edits[0][0].value<qsizetype>();
        EXPECT_GE(at, line) << "the edit starts in its own line";
        // The third argument is used as the length of the text put in, so the bound is the end of
        // the changed line: for Bold that is 18 characters, 4 more than before.
        EXPECT_LE(at + edits[0][2].value<qsizetype>(), line + qsizetype(qstrlen(c.line))) << "and ends there";
        EXPECT_EQ(h.document->undoName(), QString::fromUtf8(c.name));
        // The note mixes CR LF and LF, and both must come out as they went in, next to the changed
        // line too.
        EXPECT_EQ(h.document->fileBytes(), (around + QStringLiteral("%1\nlast *line*").arg(QString::fromUtf8(c.line))).toUtf8());
        h.view().undoStep();
        EXPECT_EQ(h.text(), before) << "one step undoes it";
        // Nothing is left to undo, so the command made one step and not several.
        EXPECT_FALSE(h.document->canUndo());
    }
}

// Tries a command that needs a selection and a key that needs a caret, as the two change the text
// by different ways. On an editable note the Return would have continued the list.
TEST(InlineKeys, AReadOnlyNoteTakesNoCommand)
{
    auto document = NoteDocument::fromText(QStringLiteral("- one"));
    document->setAccess(NoteAccess::readOnly);
    pennwick::testing::application<QApplication>();
    NoteEditor editor(document.get(), {}, std::nullopt);
    editor.show();
    NoteTextView& view = *editor.textView();
    EXPECT_TRUE(view.isReadOnly());
    view.select({0, 5});
    QTest::keyClick(&view, Qt::Key_B, Qt::ControlModifier);
    view.select({5, 0});
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(document->text(), QStringLiteral("- one"));
    EXPECT_FALSE(document->canUndo());

    // Made editable later, the same view takes edits.
    document->setAccess(NoteAccess::editable);
    // The update follows the change of access, and the check reads the view fetched at the start,
    // so the view must switch in place rather than be replaced.
    editor.update({});
    EXPECT_FALSE(view.isReadOnly());
}

}  // namespace listKeysTest
