// Keys pressed while a long note is still on its way to the reading view: none is lost,
// and each leaves the view where it would have left the whole note.

#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "testing/QtEvents.h"

#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

using namespace pennwick;
using readertest::Reader;

namespace {

// About `units` of text of every kind of block, no two paragraphs alike.
QString note(qsizetype units)
{
    QString text;
    text.reserve(units + 400);
    for (int i = 0; text.size() < units; ++i)
        text += QStringLiteral("## Bed %1\n\nA paragraph long enough to wrap in the column, about the bed numbered "
                               "%1, *what grows* in it and [where](https://example.com/%1) it stands.\n\n"
                               "- [ ] water bed %1\n- a **second** item\n\n> A quote about %1.\n\n"
                               "```\nlet bed = %1\n```\n\n")
                    .arg(i);
    return text;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void press(ReaderColumn* column, const std::vector<Key>& keys)
{
    for (const Key& key : keys)
        QTest::keyClick(column, key.key, key.modifiers);
}

struct Where {
    int scrolled;
    ReaderColumn::Place anchor;
    ReaderColumn::Place caret;
};

Where where(const ReaderColumn* column)
{
    return {column->verticalScrollBar()->value(), column->anchor(), column->caret()};
}

// The end of the column's text, where the keys to the end put the caret.
ReaderColumn::Place end(const ReaderColumn* column)
{
    return ColumnCaret::stepped(*column, {}, ColumnCaret::Step::end);
}

TEST(KeysAhead, KeysPressedBeforeALongNoteIsThereActAsOnTheWholeNote)
{
    const QString text = note(60'000);
    const std::vector<std::pair<const char*, std::vector<Key>>> cases = {
        {"pages down", {{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}}},
        {"lines down, then a selection to the line's end",
         {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_End, Qt::ShiftModifier}}},
        {"the space bar", {{Qt::Key_Space}, {Qt::Key_Space}}},
        {"to the end", {{Qt::Key_End, Qt::ControlModifier}}},
        {"a selection to the end", {{Qt::Key_Down}, {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}}},
    };
    for (const auto& [name, keys] : cases) {
        SCOPED_TRACE(name);
        Reader whole(text);
        ASSERT_TRUE(whole.settle());
        ASSERT_GT(whole.reader->view()->partCount(), 2u);
        press(whole.reader->view(), keys);
        const Where wanted = where(whole.reader->view());

        // Pressed at once, before the note is even cut into its parts.
        Reader early(text);
        press(early.reader->view(), keys);
        ASSERT_FALSE(early.reader->isWhole());
        ASSERT_TRUE(early.settle());
        const Where got = where(early.reader->view());
        EXPECT_EQ(got.scrolled, wanted.scrolled);
        EXPECT_EQ(got.anchor, wanted.anchor);
        EXPECT_EQ(got.caret, wanted.caret);
    }
}

// The end asked for while a long note's parts still come is where the view is once the
// last has come, in whatever order they come.
TEST(KeysAhead, TheEndOfATwelveMegabyteNoteAskedForAsItOpensIsWhereTheViewEnds)
{
    Reader r(note(12 << 20));
    ReaderColumn* column = r.reader->view();
    press(column, {{Qt::Key_End, Qt::ControlModifier}});
    // And again once its first screens are there, the rest still coming.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return column->placedParts() > 0; }, 120'000));
    const bool comingStill = !column->isWhole();
    press(column, {{Qt::Key_End, Qt::ControlModifier}});
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return r.reader->isWhole(); }, 300'000));
    pennwick::testing::settle();
    EXPECT_TRUE(comingStill);
    // The last line on screen, at its foot, as the keys show it in a note that is whole.
    const QScrollBar* bar = column->verticalScrollBar();
    const QRectF last = ColumnCaret::rect(*column, end(column));
    EXPECT_GT(bar->value(), bar->maximum() - column->viewport()->height());
    EXPECT_GE(last.top(), bar->value());
    EXPECT_LE(last.bottom(), bar->value() + column->viewport()->height());
    EXPECT_EQ(column->caret(), end(column));
    EXPECT_FALSE(column->hasSelection());
}

// The scroll bar moved lets go of the end asked for.
TEST(KeysAhead, TheReaderMovingElsewhereLetsGoOfTheEnd)
{
    Reader r(note(3 << 20));
    ReaderColumn* column = r.reader->view();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return column->placedParts() > 0; }, 60'000));
    ASSERT_FALSE(column->isWhole());
    press(column, {{Qt::Key_End, Qt::ControlModifier}});
    column->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(column->verticalScrollBar()->value(), 0);
    EXPECT_LT(column->caret(), end(column));
}

}  // namespace
