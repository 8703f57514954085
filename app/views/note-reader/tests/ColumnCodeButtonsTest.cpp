// The copy buttons of a reading column's code blocks, in whichever part they stand.

#include "app/views/note-reader/tests/FilledColumn.h"

#include <QClipboard>
#include <QToolButton>

#include <gtest/gtest.h>

namespace pennwick::columntest {

// Checks that code blocks in a reading column get a copy button as they come on screen, and that
// it copies the code, confirms it and moves with the scrolling. The tests find a block's mark,
// scroll to it and ask for the button by the mark's id, which is also what ties a confirmation to
// its block when the column is filled again. A block has to be scrolled to before its button is
// asked for.
TEST(ColumnCodeButtons, ACodeBlockInALaterPartCopiesItsCodeAndSaysCopied)
{
    Filled column(longNote(QStringLiteral("```sh\nls -l\n\necho done\n```\n\n")));
    const ColumnMarks::Found code = column.mark(ReaderMark::Kind::code);
    ASSERT_TRUE(code.mark);
    ASSERT_EQ(code.part, 1u);
    const ReadingPiece::ID id = code.mark->id;
    EXPECT_EQ(column.buttons->button(id), nullptr);
    column.scrollTo(code);
    QToolButton* button = column.buttons->button(id);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Copy"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copy the code"));
    // In the block's header row, at its left.
    const QRectF header = column.view.partMarks(code.part).blockRect(code.mark->firstBlock);
    // The header's rectangle is measured down the column and the button's in the viewport, so the
    // scrolling is taken off; two pixels allow for rounding.
    EXPECT_NEAR(button->geometry().center().y(), header.center().y() - column.scrolled(), 2);
    EXPECT_EQ(button->x(), int(ReaderMetrics::margin + code.mark->indent + ReaderMetrics::boxPadding));

    // Emptied first, so that the text found below can only come from the click.
    QGuiApplication::clipboard()->clear();
    button->click();
    // The empty line inside the code is kept, while the language name and the line break before
    // the closing fence are not copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ls -l\n\necho done"));
    EXPECT_EQ(button->text(), QStringLiteral("Copied"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copied"));

    // A new column of the same note: the block keeps its id, and its confirmation.
    column.fill();
    ASSERT_TRUE(column.view.isWhole());
    const ColumnMarks::Found again = column.mark(ReaderMark::Kind::code);
    ASSERT_EQ(again.mark->id, id);
    column.scrollTo(again);
    // Looked up anew, as the pointer from before the refill need not be this column's button.
    ASSERT_TRUE(column.buttons->button(id));
    EXPECT_EQ(column.buttons->button(id)->text(), QStringLiteral("Copied"));
    EXPECT_EQ(column.buttons->button(id)->accessibleName(), QStringLiteral("Copied"));
}

TEST(ColumnCodeButtons, TheButtonsFollowTheScrolling)
{
    QString middle;
    for (int i = 0; i < 3; ++i)
        middle += QStringLiteral("```\nlet n = %1\n```\n\n").arg(i);
    Filled column(longNote(middle));
    const ColumnMarks::Found first = column.mark(ReaderMark::Kind::code, 0);
    const ColumnMarks::Found last = column.mark(ReaderMark::Kind::code, 2);
    ASSERT_TRUE(first.mark && last.mark);
    column.scrollTo(first);
    // All three blocks must have their buttons at once, or the last one's could not be followed
    // from here.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(column.buttons->button(column.mark(ReaderMark::Kind::code, i).mark->id)) << i;
    QToolButton* button = column.buttons->button(last.mark->id);
    const QPoint at = button->pos();
    column.view.verticalScrollBar()->setValue(column.scrolled() + 37);
    // The same widget is moved, not replaced: 37 pixels further down the column puts it 37 higher
    // on screen.
    EXPECT_EQ(column.buttons->button(last.mark->id), button);
    EXPECT_EQ(button->pos(), at - QPoint(0, 37));
    // Scrolled so far that the first block left the screen: its button went with it.
    column.view.verticalScrollBar()->setValue(int(column.rect(first).bottom()) + 40);
    EXPECT_EQ(column.buttons->button(first.mark->id), nullptr);
    ASSERT_TRUE(column.buttons->button(last.mark->id));
    EXPECT_TRUE(column.buttons->button(last.mark->id)->isVisible());
    // Scrolled far below: none shows.
    column.view.verticalScrollBar()->setValue(column.view.verticalScrollBar()->maximum());
    // Asks whether they are visible, not whether they exist, so buttons kept hidden for later use
    // pass.
    for (const QToolButton* shown : column.view.viewport()->findChildren<QToolButton*>())
        EXPECT_FALSE(shown->isVisible());
}

}  // namespace pennwick::columntest
