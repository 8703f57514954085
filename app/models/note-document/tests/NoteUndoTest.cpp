/*
 * Checks how edits are grouped into undo steps, and what undo and redo give back. Notes are made
 * straight from text, so no file is involved. Typing and erasing reach the history through the
 * text document, while commands go through applyChange with a name of their own. Each test then
 * walks the history and compares the text and the step names on the way.
 */
#include "app/models/note-document/tests/NoteTestSupport.h"

using namespace pennwick;
using namespace pennwick::testing;

namespace {

class NoteUndoing : public NoteFixture {
protected:
    std::unique_ptr<NoteDocument> note(const QString& text) { return NoteDocument::fromText(text); }
};

TEST_F(NoteUndoing, TypingComesBackInRunsAsPeopleExpect)
{
    auto document = note("");
    // Types a to e at positions 0 to 4, one insertion each, which the history has to join.
    for (int i = 0; i < 5; ++i)
        type(*document, i, QString(QChar(u'a' + i)));
    EXPECT_EQ(document->undoName(), NoteUndo::typingName());
    type(*document, 5, QString(QChar(u'\u2029')));  // Return ends the run it belongs to
    type(*document, 6, "x");
    type(*document, 7, "y");
    // The text is "abcde", a line end at 5, x at 6 and y at 7, so erasing goes backwards from the
    // end as backspace does.
    erase(*document, 7, 1);  // backspace starts a run of its own
    erase(*document, 6, 1);
    EXPECT_EQ(document->text(), "abcde\n");

    // Three steps in all: the two erasures, then "xy", then "abcde" with its line end.
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "abcde\nxy");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "abcde\n");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "");
    EXPECT_FALSE(document->canUndo());
    ASSERT_TRUE(document->redo());
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->text(), "abcde\nxy");
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->text(), "abcde\n");
    expectInStep(*document);
}

TEST_F(NoteUndoing, ACommandIsOneStepOfItsOwnAndNeverJoinsTheTypingAfterIt)
{
    auto document = note("make bold");
    // Replaces the 4 characters from 5, "bold", with 8. The last pair, 7 and 4, is the same word
    // in the new text, past the two asterisks.
    ASSERT_TRUE(document->applyChange(TextChange{{5, 4}, "**bold**", {7, 4}}, "Bold"));
    // The replacement ends at 5 + 8 = 13, so this typing touches the command's text and could be
    // joined to it by position alone.
    type(*document, 13, "!");
    type(*document, 14, "!");
    EXPECT_EQ(document->text(), "make **bold**!!");
    EXPECT_EQ(document->undoName(), NoteUndo::typingName());
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "make **bold**");
    EXPECT_EQ(document->undoName(), "Bold");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "make bold");
    EXPECT_EQ(document->redoName(), "Bold");
}

TEST_F(NoteUndoing, ATaskBoxChangeUndoesAndRedoesAndRefusesAStaleRange)
{
    auto document = note("- [ ] milk");
    // The last argument is the text expected in the range. Position 3 holds a space and not "y",
    // so the change is refused.
    EXPECT_FALSE(document->applyChange(TextChange{{3, 1}, "x", {0, 0}}, "Check Task", u"y"));
    // The note has 10 characters, so a range at 30 lies outside it; neither refusal may leave a
    // step behind.
    EXPECT_FALSE(document->applyChange(TextChange{{30, 1}, "x", {0, 0}}, "Check Task"));
    EXPECT_FALSE(document->canUndo());
    ASSERT_TRUE(document->applyChange(TextChange{{3, 1}, "x", {0, 0}}, "Check Task", u" "));
    EXPECT_EQ(document->text(), "- [x] milk");
    EXPECT_EQ(document->undoName(), "Check Task");
    ASSERT_TRUE(document->undo());
    EXPECT_EQ(document->text(), "- [ ] milk");
    ASSERT_TRUE(document->redo());
    EXPECT_EQ(document->text(), "- [x] milk");

    // The text replaced underneath the history (a reload): the history goes with it.
    document->setText(u"other");
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->undo());
}

}  // namespace
