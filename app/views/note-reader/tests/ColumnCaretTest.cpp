// The keyboard's caret in a reading column of two parts moves as in the note's one document.

#include "app/views/note-reader/tests/ColumnTesting.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

// Sends key presses to a reading column whose text is split in two parts and checks where its
// caret, anchor, scrolling and painting end up. The first test plays each press twice, on the
// column's view and on a QTextCursor in a single document of the same note, and compares the two
// by their position in that document. The others measure how far down the column the caret stands,
// or count pixels in pictures grabbed from the viewport. Each test builds its own column.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// What a text edit's cursor does with `key`, in the one document.
void moveWhole(QTextCursor& cursor, Key key)
{
    // Keeping the anchor is what stretches a selection; MoveAnchor brings it along, so a plain key
    // leaves nothing selected.
    const QTextCursor::MoveMode mode =
        key.modifiers & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const bool control = key.modifiers & Qt::ControlModifier;
    switch (key.key) {
    case Qt::Key_Right: cursor.movePosition(control ? QTextCursor::WordRight : QTextCursor::Right, mode); break;
    case Qt::Key_Left: cursor.movePosition(control ? QTextCursor::WordLeft : QTextCursor::Left, mode); break;
    case Qt::Key_Down: cursor.movePosition(QTextCursor::Down, mode); break;
    case Qt::Key_Up: cursor.movePosition(QTextCursor::Up, mode); break;
    case Qt::Key_Home: cursor.movePosition(control ? QTextCursor::Start : QTextCursor::StartOfLine, mode); break;
    case Qt::Key_End: cursor.movePosition(control ? QTextCursor::End : QTextCursor::EndOfLine, mode); break;
    // FAIL returns from this helper only, so the test runs on with the reference cursor unmoved
    // and the failure on record.
    default: FAIL() << key.key;
    }
}

TEST(ColumnCaret, KeysMoveTheCaretAcrossTheSeamAsInTheNotesOneDocument)
{
    KeyedParts column;
    ASSERT_TRUE(column.view->isWhole());
    const int end0 = column.end(0);
    // The first part's last paragraph and the second's first line, to go down and up through.
    const QTextBlock lastBlock = column.view->part(0).document->lastBlock().previous();
    // A block's length counts its closing separator, so this is three characters before the
    // paragraph's end: from 100 with length 50, the text ends at 149 and this gives 146.
    const int intoLastLine = lastBlock.position() + lastBlock.length() - 4;
    struct Case {
        const char* what;
        ReaderColumn::Place from;
        std::vector<Key> keys;
        // Set where the case itself tells the place; moves by word and line depend on the text and
        // its wrapping, so they rest on the comparison with the one document.
        std::optional<ReaderColumn::Place> expected;
    };
    // The seam costs one press, as a paragraph break does: three Shift+Right from end0 - 2 pass
    // end0 - 1 and end0 and stop at the second part's 0, with the anchor still at end0 - 2.
    const Case cases[] = {
        {"right over the seam", {0, end0}, {{Qt::Key_Right}}, ReaderColumn::Place{1, 0}},
        {"left back over it", {1, 0}, {{Qt::Key_Left}}, ReaderColumn::Place{0, end0}},
        {"right twice from before it", {0, end0 - 1}, {{Qt::Key_Right}, {Qt::Key_Right}}, ReaderColumn::Place{1, 0}},
        {"words on over it", {0, end0 - 12}, {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier},
                                              {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}},
         std::nullopt},
        {"words back over it", {1, 4}, {{Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_Left, Qt::ControlModifier},
                                        {Qt::Key_Left, Qt::ControlModifier}},
         std::nullopt},
        {"down through the seam keeping x", {0, intoLastLine - 30},
         {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}}, std::nullopt},
        {"up through it keeping x", {1, 60},
         {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Up}}, std::nullopt},
        {"down then up", {0, intoLastLine - 30}, {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}, {Qt::Key_Up}}, std::nullopt},
        {"line's start and end", {1, 30}, {{Qt::Key_Home}, {Qt::Key_End}}, std::nullopt},
        {"stretched over the seam", {0, end0 - 2},
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
         ReaderColumn::Place{1, 0}},
        {"stretched down over it", {0, intoLastLine}, {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
         std::nullopt},
        {"to the end", {0, 5}, {{Qt::Key_End, Qt::ControlModifier}}, ReaderColumn::Place{1, column.end(1)}},
        {"stretched to the end", {0, 5}, {{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}},
         ReaderColumn::Place{1, column.end(1)}},
        {"to the start", {1, 5}, {{Qt::Key_Home, Qt::ControlModifier}}, ReaderColumn::Place{0, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one column, so both ends are set to drop the selection the case before
        // left.
        column.view->select(c.from, c.from);
        // One cursor serves all keys of a case, as it remembers the x that Up and Down aim for
        // across shorter lines; a new one for each case starts without it.
        QTextCursor whole(column.whole.document.get());
        whole.setVisualNavigation(true);
        whole.setPosition(column.wholePosition(c.from));
        for (const Key& key : c.keys) {
            QTest::keyClick(column.view, key.key, key.modifiers);
            moveWhole(whole, key);
        }
        const ReaderColumn::Place caret = column.view->caret();
        EXPECT_EQ(column.wholePosition(caret), whole.position()) << c.what;
        EXPECT_EQ(column.wholePosition(column.view->anchor()), whole.anchor()) << c.what;
        if (c.expected) {
            EXPECT_EQ(caret, *c.expected) << c.what;
        }
        EXPECT_EQ(column.view->selectedText(), column.wholeText(whole.anchor(), whole.position())) << c.what;
        // The view shows the caret after every move.
        const QPointF at = column.shown(caret);
        EXPECT_TRUE(QRectF(column.view->viewport()->rect()).contains(at)) << c.what;
    }
}

TEST(ColumnCaret, APageDownMovesTheCaretAViewportDownAndTheViewWithIt)
{
    KeyedParts column(chapters(14));
    column.view->select({0, 0}, {0, 0});
    const QPointF first = column.shown(column.view->caret());
    QTest::keyClick(column.view, Qt::Key_PageDown);
    // Scroll value plus height on screen gives the place down the column, whatever the scrolling:
    // scrolled from 0 to 350 with the caret going from y 10 to 40, it moved 380.
    const double down = column.view->verticalScrollBar()->value() + column.shown(column.view->caret()).y() - first.y();
    EXPECT_GE(down, column.view->viewport()->height() - 40);
    EXPECT_GT(column.view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(QRectF(column.view->viewport()->rect()).contains(column.shown(column.view->caret())));
    QTest::keyClick(column.view, Qt::Key_PageUp);
    EXPECT_EQ(column.view->caret(), (ReaderColumn::Place{0, 0}));
    EXPECT_EQ(column.view->verticalScrollBar()->value(), 0);
}

// Down goes line by line to the column's end, through the properties' table row by row,
// tables' rows and code, and over the seam, and Up all the way back; each stop is a line
// under the last.
TEST(ColumnCaret, DownReachesTheEndThroughTablesAndUpComesBack)
{
    QString text = QStringLiteral("---\ntags: garden, spring\nstatus: draft\nsown: beans, peas and the early "
                                  "potatoes by the fence\n---\n");
    for (int i = 0; i < 4; ++i)
        text += chapters(1) + QStringLiteral("| Crop | Sown | Notes |\n|---|---|---|\n| beans %1 | May | by the fence, "
                                             "watered twice a week |\n| peas | April | early |\n\n```\nlet n = %1\n```\n\n")
                                  .arg(i);
    KeyedParts column(text);
    column.view->select({}, {});
    // Where the caret's line is down the column.
    const auto top = [&] { return column.view->verticalScrollBar()->value() + column.shown(column.view->caret()).y(); };
    // The caret's position counts within its own part, so the cursor must be made on that part's
    // document.
    const auto inTable = [&] {
        const ReaderColumn::Place caret = column.view->caret();
        QTextCursor cursor(column.view->part(caret.part).document.get());
        cursor.setPosition(caret.position);
        return cursor.currentTable() != nullptr;
    };
    int lines = 0;
    int tableLines = 0;
    double firstLine = 0;
    // A press that leaves the caret in place marks the end; 2000 bounds the walk should the caret
    // never settle.
    for (ReaderColumn::Place before = column.view->caret(); lines < 2000; before = column.view->caret()) {
        const double above = top();
        QTest::keyClick(column.view, Qt::Key_Down);
        if (column.view->caret() == before)
            break;
        // Strictly lower each time, so a step to another cell of the same row fails.
        ASSERT_GT(top(), above) << lines;
        // Taken after the first press, not before it: the way up is expected to stop on this line,
        // below the starting place.
        if (lines++ == 0)
            firstLine = top();
        tableLines += inTable() ? 1 : 0;
    }
    EXPECT_EQ(column.view->caret().part, 1u);
    // Only heights are compared, so the caret may stand anywhere along the last line.
    const double lastLine = column.view->verticalScrollBar()->value() + column.shown({1, column.end(1)}).y();
    EXPECT_EQ(top(), lastLine);
    // The properties' names and values, a row at a time.
    EXPECT_GE(tableLines, 3);
    int up = 0;
    for (ReaderColumn::Place before = column.view->caret(); up < 2000; before = column.view->caret()) {
        const double below = top();
        QTest::keyClick(column.view, Qt::Key_Up);
        if (column.view->caret() == before)
            break;
        ASSERT_LT(top(), below) << up;
        ++up;
    }
    // Back on the first line that shows: the properties' first row.
    EXPECT_EQ(top(), firstLine);
    EXPECT_GT(up, 40);
}

// The caret is drawn, one pixel wide, where it is, while the column has the focus.
TEST(ColumnCaret, TheCaretIsDrawnWhereItIsWhileTheColumnHasTheFocus)
{
    KeyedParts column;
    ASSERT_TRUE(column.view->hasFocus());
    const ReaderColumn::Place place{1, 20};
    column.scrollTo(place);
    column.view->select(place, place);
    QTest::keyClick(column.view, Qt::Key_Right);
    const QPointF at = column.shown(column.view->caret());
    const QColor text = column.view->palette().color(QPalette::Text);
    const QImage focused = column.view->viewport()->grab().toImage();
    // Only the focus changes between the two grabs, so a differing pixel is put down to it;
    // settling lets the change reach the view first.
    column.after->setFocus();
    pennwick::testing::settle();
    ASSERT_FALSE(column.view->hasFocus());
    const QImage unfocused = column.view->viewport()->grab().toImage();
    ASSERT_EQ(focused.size(), unfocused.size());
    // What the focus adds is a line in the text's colour at the caret, and nothing else.
    int caret = 0;
    int elsewhere = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            // With the caret at x 100 this takes in columns 99 to 101, and at most 24 rows around
            // its height. A differing pixel there in another colour still counts as elsewhere.
            const bool onCaret = std::abs(x - at.x()) <= 1.5 && std::abs(y - at.y()) < 12;
            (onCaret && focused.pixelColor(x, y) == text ? caret : elsewhere) += 1;
        }
    // A line one pixel wide counts one pixel a row, so 16 rows give 16; two pixels wide they would
    // give 32 and break the upper bound.
    EXPECT_GE(caret, 10);
    EXPECT_LE(caret, 30);
    EXPECT_EQ(elsewhere, 0);
}

// A selection stretched with the keys over the seam is drawn on both sides of it, the caret
// at its end.
TEST(ColumnCaret, ASelectionStretchedOverTheSeamShowsOnBothSidesOfIt)
{
    KeyedParts column;
    const QTextBlock last = column.view->part(0).document->lastBlock();
    const ReaderColumn::Place from{0, last.position() + 10};
    column.scrollTo(from);
    column.view->select(from, from);
    // Writes a picture only when the variable names a directory; unset or empty, nothing is saved
    // and the checks run the same.
    const auto save = [&](const QImage& image, const char* name) {
        if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    };
    // Goes from ten to nine characters into the block without Shift, so the anchor for the
    // stretching below is one the keys have set.
    QTest::keyClick(column.view, Qt::Key_Left);
    save(column.view->viewport()->grab().toImage(), "column-caret.png");
    QTest::keyClick(column.view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(column.view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(column.view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(column.view->caret().part, 1u);
    const QImage image = column.view->viewport()->grab().toImage();
    // From the column's measure to the viewport's: a part starting at 900 with 700 scrolled away
    // has its seam at row 200.
    const int seam = int(column.view->partTop(1)) - column.view->verticalScrollBar()->value();
    const QColor highlight = column.view->palette().color(QPalette::Highlight);
    // Counts rows from top up to but not including bottom, so the seam's row belongs to the second
    // part alone. Clamping to the picture makes a seam outside it leave one side empty, with a
    // count of 0 that fails the check.
    const auto highlighted = [&](int top, int bottom) {
        int count = 0;
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == highlight ? 1 : 0;
        return count;
    };
    EXPECT_GT(highlighted(0, seam), 100);
    EXPECT_GT(highlighted(seam, image.height()), 100);
    save(image, "column-caret-selection.png");
}

}  // namespace
