// What a screen reader gets of a reading column in parts.

#include "app/views/note-reader/ColumnAccessible.h"
#include "app/views/note-reader/tests/TwoPartColumn.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

// The events a column tells, kept as they came.
struct Told {
    QAccessible::Event type;
    QObject* object;
    int position = -1;
    QString text;
    // For a TextUpdated event this holds the length of the removed text instead of a selection's
    // start.
    int start = -1;
    int end = -1;
};
// Shared by the whole program, because the listener is a plain function that can carry no state of
// its own. A test clears it before the steps whose events it counts.
std::vector<Told> told;

// The event's type decides which subclass it may be cast to. Values are copied out, since the
// event itself is not kept after the call.
void listen(QAccessibleEvent* event)
{
    Told one{event->type(), event->object(), -1, {}, -1, -1};
    if (event->type() == QAccessible::TextInserted) {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        one.position = inserted->changePosition();
        one.text = inserted->textInserted();
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        one.position = updated->changePosition();
        one.text = updated->textInserted();
        one.start = int(updated->textRemoved().size());
    } else if (event->type() == QAccessible::TextCaretMoved) {
        one.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    } else if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* selected = static_cast<QAccessibleTextSelectionEvent*>(event);
        one.start = selected->selectionStart();
        one.end = selected->selectionEnd();
        one.position = selected->cursorPosition();
    }
    told.push_back(one);
}

// Selectable text, multiple lines and focus are compared with a real QTextBrowser's state instead
// of fixed values, so the expectation follows the Qt in use.
TEST(ColumnAccessible, TheColumnIsNamedAndReadAsQtReadsAReadOnlyTextBrowser)
{
    TwoParts column;
    QTextBrowser browser;
    browser.show();
    QAccessibleInterface* spoken = column.spoken();
    QAccessibleInterface* browsed = QAccessible::queryAccessibleInterface(&browser);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->object(), &column.view);
    // A document of blocks, not a label of text.
    EXPECT_EQ(spoken->role(), QAccessible::Document);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Note Text"));
    const QAccessible::State state = spoken->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_FALSE(state.editable);
    EXPECT_EQ(state.selectableText, browsed->state().selectableText);
    EXPECT_EQ(state.multiLine, browsed->state().multiLine);
    EXPECT_EQ(state.focusable, browsed->state().focusable);
    // Before any part is placed there is no text to select.
    QAccessibleTextInterface* text = spoken->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 0);
    // A selection asked for while there are no characters must leave none behind, not a range
    // waiting for text to come.
    text->setSelection(0, 0, 5);
    EXPECT_EQ(text->selectionCount(), 0);
}

// The yardstick is the same note composed as one document: count, text and value must equal its
// plain text, with one break standing between the parts.
TEST(ColumnAccessible, TheTextOfTwoPartsReadsAsTheNoteInOneDocument)
{
    TwoParts column;
    column.place();
    ASSERT_EQ(column.view.placedParts(), 2u);
    const QString whole = plainText(*column.whole());
    QAccessibleTextInterface* text = column.spokenText();
    EXPECT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(text->text(0, text->characterCount()), whole);
    EXPECT_EQ(column.spoken()->text(QAccessible::Value), whole);
    // Across the seam, the break between the parts included.
    const int seam = column.seam();
    EXPECT_EQ(text->text(seam - 8, seam + 9), whole.mid(seam - 8, 17));
    EXPECT_EQ(text->text(seam, seam + 1), QStringLiteral("\n"));
    // Only placed parts count: the second alone is not placed, the first alone reads alone.
    TwoParts fresh;
    std::uint64_t started = fresh.view.start(2);
    fresh.view.addPart(started, 1, fresh.part(1));
    EXPECT_EQ(fresh.spokenText()->characterCount(), 0);
    // A new column shows the old one's parts until its first comes, then that part alone.
    started = column.view.start(2);
    // Starting again takes nothing away yet, so the length is still that of both old parts.
    EXPECT_EQ(text->characterCount(), whole.size());
    column.view.addPart(started, 0, column.part(0));
    // With the first part alone the count is the seam itself: the break is counted only once a
    // second part follows it.
    EXPECT_EQ(text->characterCount(), seam);
    EXPECT_EQ(text->text(0, -1), whole.left(seam));
}

// Every expected offset is derived from the seam: the first part ends at it, the break fills it,
// and the second part begins at seam + 1.
TEST(ColumnAccessible, WordsAndLinesOnBothSidesOfTheSeamAreThoseOfOneDocument)
{
    TwoParts column;
    column.place();
    QAccessibleTextInterface* text = column.spokenText();
    const int seam = column.seam();
    // The word is taken from the placed document, so the test needs no fixed length for it; the
    // assertion after it checks that the sample text still ends as expected here.
    const QString lastWord = column.view.part(0).document->lastBlock().text().split(u' ').last();
    ASSERT_TRUE(lastWord.startsWith(QStringLiteral("closing")));
    int start = -1;
    int end = -1;
    // Words: the last of the first part, the break, the first of the second part.
    EXPECT_EQ(text->textAtOffset(seam - 3, QAccessible::WordBoundary, &start, &end), lastWord);
    EXPECT_EQ(start, seam - lastWord.size());
    EXPECT_EQ(end, seam);
    // The break is a word of its own, and so it is also what lies after the last word of one part
    // and before the first word of the next.
    EXPECT_EQ(text->textAtOffset(seam, QAccessible::WordBoundary, &start, &end), QStringLiteral("\n"));
    EXPECT_EQ(text->textAtOffset(seam + 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("Paragraph"));
    EXPECT_EQ(start, seam + 1);
    EXPECT_EQ(text->textAfterOffset(seam - 3, QAccessible::WordBoundary, &start, &end), QStringLiteral("\n"));
    EXPECT_EQ(text->textBeforeOffset(seam + 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("\n"));
    EXPECT_EQ(start, seam);
    // Lines, as the one document lays them out: each from its start to the next's, the space
    // it wraps at and a paragraph's break in it.
    const std::unique_ptr<QTextDocument> whole = column.whole();
    // Works out the expected line from the single document's own layout. A block's last line gets
    // one character more for the paragraph break, which the layout does not count in its length.
    const auto line = [&](int offset) {
        const QTextBlock block = whole->findBlock(offset);
        const QTextLine shown = block.layout()->lineForTextPosition(offset - block.position());
        const bool last = shown.lineNumber() + 1 == block.layout()->lineCount();
        return plainText(*whole).mid(block.position() + shown.textStart(), shown.textLength() + (last ? 1 : 0));
    };
    const QString lastLine = line(seam - 3);
    const QString firstLine = line(seam + 2);
    // These assertions check the sample text first: the first part's last line must end its
    // paragraph, while the second part's first line must wrap. Without the wrap, the line after it
    // would not lie in the same paragraph.
    ASSERT_TRUE(lastLine.endsWith(lastWord + u'\n'));
    ASSERT_TRUE(firstLine.startsWith(QStringLiteral("Paragraph")));
    ASSERT_FALSE(firstLine.endsWith(u'\n'));
    EXPECT_EQ(text->textAtOffset(seam - 3, QAccessible::LineBoundary, &start, &end), lastLine);
    EXPECT_EQ(end, seam + 1);
    // Asked at the break itself, the answer is the line that the break ends, not the one after it.
    EXPECT_EQ(text->textAtOffset(seam, QAccessible::LineBoundary, &start, &end), lastLine);
    EXPECT_EQ(text->textAtOffset(seam + 2, QAccessible::LineBoundary, &start, &end), firstLine);
    EXPECT_EQ(start, seam + 1);
    EXPECT_EQ(end, seam + 1 + firstLine.size());
    EXPECT_EQ(text->textAfterOffset(seam - 3, QAccessible::LineBoundary, &start, &end), firstLine);
    EXPECT_EQ(text->textBeforeOffset(seam + 2, QAccessible::LineBoundary, &start, &end), lastLine);
    EXPECT_EQ(text->textAfterOffset(seam + 2, QAccessible::LineBoundary, &start, &end),
              line(seam + 1 + firstLine.size()));
    // A paragraph is a whole block with its break, however many lines it wraps into.
    EXPECT_EQ(text->textAtOffset(seam + 2, QAccessible::ParagraphBoundary, &start, &end),
              column.view.part(1).document->begin().text() + u'\n');
}

// Goes from offset to rectangle and back to offset on both sides of the seam, which catches a part
// whose place on screen is worked out wrongly in either direction.
TEST(ColumnAccessible, ACharactersRectangleOnScreenLeadsBackToIt)
{
    TwoParts column;
    column.place();
    QAccessibleTextInterface* text = column.spokenText();
    const int seam = column.seam();
    // Scrolls so that the second part's top lies half a viewport down, which brings text from both
    // parts into view: a top at 1000 in a viewport 600 high gives 700.
    column.view.verticalScrollBar()->setValue(int(column.view.partTop(1)) - column.view.viewport()->height() / 2);
    // Taken in screen coordinates, because the interface's rectangles and points are screen ones.
    const QRect shown(column.view.viewport()->mapToGlobal(QPoint(0, 0)), column.view.viewport()->size());
    QRect above;
    // The order matters: seam - 3 comes first so that `above` is set by the time seam + 1 is
    // compared with it. The break itself is left out.
    for (const int offset : {seam - 3, seam - 20, seam + 1, seam + 4, seam + 60}) {
        const QRect rect = text->characterRect(offset);
        EXPECT_TRUE(shown.contains(rect)) << offset;
        EXPECT_GT(rect.width(), 0) << offset;
        EXPECT_EQ(text->offsetAtPoint(rect.center()), offset) << offset;
        if (offset == seam - 3)
            above = rect;
        // The first character of the second part must stand wholly below the last line of the
        // first.
        if (offset == seam + 1) {
            EXPECT_GT(rect.top(), above.bottom());
        }
    }
    // The margin beside the text holds none.
    EXPECT_EQ(text->offsetAtPoint(shown.topLeft() + QPoint(2, shown.height() / 2)), -1);
}

TEST(ColumnAccessible, SelectingThroughTheInterfaceSelectsInTheColumnAndTheOtherWayRound)
{
    TwoParts column;
    column.place();
    QAccessibleTextInterface* text = column.spokenText();
    const int seam = column.seam();
    text->setSelection(0, seam - 10, seam + 12);
    EXPECT_EQ(column.view.selection().from, (ReaderColumn::Place{0, seam - 10}));
    // An offset in the second part loses the first part's text and the break: seam + 12 less seam
    // + 1 is 11.
    EXPECT_EQ(column.view.selection().to, (ReaderColumn::Place{1, 11}));
    EXPECT_EQ(column.view.selectedText(), text->text(seam - 10, seam + 12));
    // Selected upwards, from the second part back into the first. The interface still gives the
    // lower offset as the start, while the cursor stays at the end that was moved, 5.
    column.view.select({1, 30}, {0, 5});
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, seam + 1 + 30);
    EXPECT_EQ(text->cursorPosition(), 5);
    text->removeSelection(0);
    EXPECT_FALSE(column.view.hasSelection());
    EXPECT_EQ(text->selectionCount(), 0);
    text->setCursorPosition(seam + 3);
    // The caret follows the same sum: seam + 3 is position 2 of the second part.
    EXPECT_EQ(column.view.caret(), (ReaderColumn::Place{1, 2}));
}

// Checks both what is told and how often, since an event too many would be as wrong for a listener
// as one that is missing.
TEST(ColumnAccessible, TheColumnTellsOfPartsArrivingANewColumnAndItsSelection)
{
    TwoParts column;
    told.clear();
    ColumnAccessible::tellInstead(listen);
    // Puts the usual telling back however the test ends; a failed ASSERT returns early and would
    // otherwise leave the listener in place for later tests.
    struct Quiet {
        ~Quiet() { ColumnAccessible::tellInstead(nullptr); }
    } quiet;
    // Picks out one type of event, so that others told along with it do not disturb the counts.
    const auto only = [](QAccessible::Event type) {
        std::vector<Told> kept;
        for (const Told& t : told)
            if (t.type == type)
                kept.push_back(t);
        return kept;
    };
    const std::uint64_t started = column.view.start(2);
    // The second part waits for the first; then both are placed at once.
    column.view.addPart(started, 1, column.part(1));
    EXPECT_TRUE(only(QAccessible::TextInserted).empty());
    column.view.addPart(started, 0, column.part(0));
    std::vector<Told> inserted = only(QAccessible::TextInserted);
    // One insertion for both parts, at 0 and with the whole text, although they were added by two
    // calls.
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].object, &column.view);
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, column.spokenText()->text(0, column.spokenText()->characterCount()));
    const int length = column.spokenText()->characterCount();
    // A new column: the old text stays until its first part comes and then goes; its parts
    // come one by one, each added at the end.
    told.clear();
    const std::uint64_t again = column.view.start(2);
    // Starting a column changes nothing that can be read yet, so nothing is told.
    EXPECT_TRUE(told.empty());
    column.view.addPart(again, 0, column.part(0));
    std::vector<Told> updated = only(QAccessible::TextUpdated);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].position, 0);
    // All of the old text is reported as removed, and the empty new text shows that the first part
    // is not part of this event; it is told as an insertion of its own.
    EXPECT_EQ(updated[0].start, length);
    EXPECT_TRUE(updated[0].text.isEmpty());
    column.view.addPart(again, 1, column.part(1));
    inserted = only(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 2u);
    const int seam = column.seam();
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, column.spokenText()->text(0, seam));
    // The second insertion begins at the seam, not after it, because the break between the parts
    // arrives together with the second part.
    EXPECT_EQ(inserted[1].position, seam);
    EXPECT_EQ(inserted[1].text, column.spokenText()->text(seam, length));
    EXPECT_TRUE(inserted[1].text.startsWith(u'\n'));
    // A selection made in the column, upwards, told once however often it is made again.
    told.clear();
    column.view.select({1, 6}, {0, 4});
    column.view.select({1, 6}, {0, 4});
    const std::vector<Told> selected = only(QAccessible::TextSelectionChanged);
    ASSERT_EQ(selected.size(), 1u);
    // The range is given in ascending order although the selection was made upwards; the direction
    // shows in the cursor, which is at 4, the lower end.
    EXPECT_EQ(selected[0].start, 4);
    EXPECT_EQ(selected[0].end, seam + 1 + 6);
    EXPECT_EQ(selected[0].position, 4);
    const std::vector<Told> moved = only(QAccessible::TextCaretMoved);
    // The caret is also told of once: the second, identical selection does not move it.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].position, 4);
}

// A screen reader's bridge walks down by child() and back up by parent() and indexOfChild(),
// and finds an element again by its registered id: all four agree for every block of both
// parts, and a new column's elements are new ones.
TEST(ColumnAccessible, EveryBlockOfEveryPartIsAnElementThatFindsItsWayBack)
{
    TwoParts column;
    column.place();
    QAccessibleInterface* spoken = column.spoken();
    // The marks of all placed parts are added up, one for each block, to give the number of block
    // elements expected.
    std::size_t blocks = 0;
    for (std::size_t k = 0; k < column.view.placedParts(); ++k)
        blocks += column.view.part(k).marks.size();
    ASSERT_GT(blocks, 2u);
    // At least as many, not exactly: children that are not blocks may follow them.
    ASSERT_GE(spoken->childCount(), int(blocks));
    for (int i = 0; i < int(blocks); ++i) {
        QAccessibleInterface* block = spoken->child(i);
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(block->role(), QAccessible::Paragraph) << i;
        EXPECT_EQ(block->parent(), spoken) << i;
        EXPECT_EQ(spoken->indexOfChild(block), i);
        // The registered id has to lead back to the very same interface, not to an equal one made
        // anew.
        EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(block)), block) << i;
        EXPECT_EQ(spoken->child(i), block) << "asked again, the same element";
    }
    // The sample's blocks are numbered from 0 through both parts, so with 10 blocks the last one
    // ends in "closing9".
    const QString lastText = QStringLiteral("closing%1").arg(blocks - 1);
    EXPECT_TRUE(spoken->child(int(blocks) - 1)->text(QAccessible::Name).endsWith(lastText));
    // The column's own widgets come after the blocks.
    QAccessibleInterface* own = spoken->child(int(blocks));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(spoken->indexOfChild(own), int(blocks));
    // The id is kept, not the pointer: once the column is placed anew the old element may be gone,
    // and an id can still be looked up without touching it.
    const QAccessible::Id before = QAccessible::uniqueId(spoken->child(0));
    column.place();
    EXPECT_NE(QAccessible::uniqueId(spoken->child(0)), before);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr) << "the old element is let go of";
}

// Attributes are asked for at one offset and come back with the range they hold for, which has to
// be in offsets of the whole text, not of the second part.
TEST(ColumnAccessible, AStrongWordInTheSecondPartIsToldAsBoldOverItsRun)
{
    TwoParts column;
    column.place();
    QAccessibleTextInterface* text = column.spokenText();
    // The word's index in its block becomes an offset of the whole by adding the first part's
    // length and the break.
    const int strong = column.seam() + 1 + column.view.part(1).document->begin().text().indexOf(u"strong");
    int start = -1;
    int end = -1;
    // Two characters into the word, so the range has to reach back to its start as well as on to
    // its end.
    EXPECT_TRUE(text->attributes(strong + 2, &start, &end).contains(QStringLiteral("font-weight:bold;")));
    EXPECT_EQ(text->text(start, end), QStringLiteral("strong"));
    EXPECT_TRUE(text->attributes(strong - 3, &start, &end).contains(QStringLiteral("font-weight:normal;")));
    // The plain run before the word ends exactly where the bold one begins, with no gap or
    // overlap.
    EXPECT_EQ(end, strong);
}

}  // namespace
