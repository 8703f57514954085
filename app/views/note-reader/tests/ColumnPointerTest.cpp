// Clicks, double and triple clicks, dragging and the pointer's shape in a reading column.

#include "app/views/note-reader/tests/ColumnTesting.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

// The place `offset` units into the first `text` in part `part`.
ReaderColumn::Place find(const KeyedParts& column, std::size_t part, const QString& text, int offset = 0)
{
    // A miss gives -1 whatever the offset, so a caller can tell it from a real place by testing
    // for a position of at least 0.
    const QTextCursor found = column.view->part(part).document->find(text);
    return {part, found.isNull() ? -1 : found.selectionStart() + offset};
}

// Qt has no event for a triple click: the third click comes as an ordinary press soon after the
// double click, and the column has to tell it by its timing.
TEST(ColumnPointer, ADoubleClickSelectsAWordAndATripleClickItsParagraph)
{
    KeyedParts column;
    const ReaderColumn::Place word = find(column, 1, QStringLiteral("paragraph"), 3);
    ASSERT_GE(word.position, 0);
    // Scrolling comes before asking where the word shows, because shown() answers in viewport
    // coordinates, which change with the scroll bar.
    column.scrollTo(word);
    const QPointF at = column.shown(word);
    column.doubleClick(at);
    EXPECT_EQ(column.view->selectedText(), QStringLiteral("paragraph"));
    column.click(at);
    const QTextBlock block = column.view->part(1).document->findBlock(word.position);
    // A block's length counts its paragraph separator, so the text expected here ends in a
    // newline, as the selection must.
    const int start = column.wholePosition({1, block.position()});
    EXPECT_EQ(column.view->selectedText(), column.wholeText(start, start + block.length()));
    EXPECT_TRUE(column.view->selectedText().endsWith(u'\n'));
    // The first part's last paragraph, with the seam after it.
    const QTextBlock last = column.view->part(0).document->lastBlock();
    const ReaderColumn::Place inLast{0, last.position() + last.length() / 2};
    column.scrollTo(inLast);
    const QPointF lastAt = column.shown(inLast);
    column.doubleClick(lastAt);
    column.click(lastAt);
    // The seam between parts stands for the separator of the first part's last paragraph. If that
    // part counted 100 characters, its end would be 99 and the note's position 100 would be {1,
    // 0}, so the selection ends in the next part.
    EXPECT_EQ(column.view->selection().from, (ReaderColumn::Place{0, last.position()}));
    EXPECT_EQ(column.view->selection().to, (ReaderColumn::Place{1, 0}));
    // A click later is a click again.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait outlasts the double-click interval by 50 ms, so this press no longer counts with
    // the clicks before it.
    column.click(lastAt);
    EXPECT_FALSE(column.view->hasSelection());
}

// A press inside the selection keeps it, for a drag to take it elsewhere; let go where it
// was pressed, it leaves the caret there.
TEST(ColumnPointer, APressInsideTheSelectionKeepsItUntilLetGo)
{
    KeyedParts column;
    const ReaderColumn::Place word = find(column, 1, QStringLiteral("paragraph"), 3);
    ASSERT_GE(word.position, 0);
    column.scrollTo(word);
    // The place is 3 units into a word of 9, so 3 back is its start and 6 on is its end.
    const ReaderColumn::Place from{1, word.position - 3};
    const ReaderColumn::Place to{1, word.position + 6};
    column.view->select(from, to);
    const QPointF at = column.shown(word);
    column.mouse(QEvent::MouseButtonPress, at);
    EXPECT_EQ(column.view->selectedText(), QStringLiteral("paragraph"));
    column.mouse(QEvent::MouseButtonRelease, at);
    EXPECT_FALSE(column.view->hasSelection());
    EXPECT_EQ(column.view->caret(), *column.view->placeAt(at));
}

TEST(ColumnPointer, DraggingBelowTheViewScrollsAndGoesOnSelecting)
{
    KeyedParts column;
    QScrollBar* bar = column.view->verticalScrollBar();
    column.mouse(QEvent::MouseButtonPress, QPointF(40, 40));
    const ReaderColumn::Place pressed = column.view->caret();
    const QPointF below(200, column.view->viewport()->height() + 40);
    // This is the only move sent. The scrolling awaited below has to go on by itself while the
    // button is held.
    column.mouse(QEvent::MouseMove, below);
    const ReaderColumn::Place first = column.view->caret();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return bar->value() > 60; }, 5000));
    EXPECT_EQ(column.view->anchor(), pressed);
    // The pointer has stayed still, so the caret can only have advanced because the text scrolled
    // under it.
    EXPECT_GT(column.view->caret(), first);
    column.mouse(QEvent::MouseButtonRelease, below);
    const int stopped = bar->value();
    QTest::qWait(250);
    EXPECT_EQ(bar->value(), stopped);
    // The caret has to match what lies under the pointer at the final scroll position, not at an
    // earlier one.
    EXPECT_EQ(column.view->caret(), column.view->placeAt(below));
}

TEST(ColumnPointer, ThePointerIsABeamOverTextAHandOverLinksAndAnArrowElsewhere)
{
    KeyedParts column;
    // The move carries no pressed button, so it is a hover and not a drag.
    const auto shapeAt = [&](QPointF at) {
        column.mouse(QEvent::MouseMove, at, Qt::NoButton);
        return column.view->viewport()->cursor().shape();
    };
    // Both places are in the note's first chapter, at the top of the column, so nothing is
    // scrolled first. The offset of 3 lands inside the word or link, clear of its edges.
    const ReaderColumn::Place word = find(column, 0, QStringLiteral("paragraph"), 3);
    const ReaderColumn::Place link = find(column, 0, QStringLiteral("the site"), 3);
    EXPECT_EQ(shapeAt(column.shown(word)), Qt::IBeamCursor);
    EXPECT_EQ(shapeAt(column.shown(link)), Qt::PointingHandCursor);
    // In the margin beside the text.
    EXPECT_EQ(shapeAt(QPointF(4, column.shown(word).y())), Qt::ArrowCursor);
}

TEST(ColumnPointer, AnEnabledTaskBoxShowsAHand)
{
    KeyedParts column(chapters(3) + QStringLiteral("- [ ] water the beans\n- [x] sow\n"));
    const ReaderColumn::Place last{1, 0};
    const ComposedReading& part = column.view->part(1);
    const ReaderMark* task = nullptr;
    // Only the first task is kept, which is the unticked one.
    for (const ReaderMark& mark : part.marks)
        if (mark.list && mark.list->task && !task)
            task = &mark;
    ASSERT_TRUE(task);
    column.scrollTo(last);
    const QRectF box = column.view->partMarks(1).taskBoxRect(*task);
    // The box's rectangle is in the column's coordinates, so the scroll offset is taken off: a
    // centre at 500 with the bar at 420 shows at 80.
    const QPointF at = box.center() - QPointF(0, column.view->verticalScrollBar()->value());
    column.view->setTasksEnabled(true);
    column.mouse(QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(column.view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    column.view->setTasksEnabled(false);
    // The pointer moves again at the same point, so that the shape is worked out afresh with tasks
    // disabled.
    column.mouse(QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(column.view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
