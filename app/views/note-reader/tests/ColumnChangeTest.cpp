// A part of a reading column changed in place, as a picture coming into it changes it.

#include "app/views/note-reader/tests/PartsHere.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReadingParts.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace pennwick::columnchangetest {

QString note()
{
    QString text;
    for (int i = 0; text.size() < 3 * ReadingParts::firstScreensUnits; ++i)
        text += QStringLiteral("## Bed %1\n\nA paragraph long enough to wrap in the column, about the bed numbered "
                               "%1 and what grows in it.\n\n")
                    .arg(i);
    return text;
}

struct Column {
    bool started = (pennwick::testing::application<QApplication>(), true);
    ReaderColumn view;

    Column()
    {
        view.resize(500, 400);
        view.show();
        pennwick::testing::settle();
        view.setReaderStyle(readertest::plainStyle());
        readertest::fillHere(view, note(), 2);
    }

    int scrolled() const { return view.verticalScrollBar()->value(); }
    // The block of part `k`'s `n`th block down the column.
    double blockTop(std::size_t k, int n) const
    {
        const QTextDocument& document = *view.part(k).document;
        return view.partTop(k) + document.documentLayout()->blockBoundingRect(document.findBlockByNumber(n)).top();
    }
    // The text at the viewport's top and where its block starts on screen.
    std::pair<QString, double> top() const
    {
        const std::optional<ReaderColumn::Place> place = view.placeAt(QPointF(0, 0));
        const QTextBlock block = view.part(place->part).document->findBlock(place->position);
        return {block.text(), blockTop(place->part, block.blockNumber()) - scrolled()};
    }
};

// Words enough to add several lines to the paragraph they go into.
const QString added = QStringLiteral(" And more words, many more of them, added to the paragraph").repeated(6);

// Adds the words at the end of part `k`'s block `n`.
void addWords(Column& column, std::size_t k, int n)
{
    column.view.changePart(k, [n](QTextDocument& document) {
        QTextCursor cursor(document.findBlockByNumber(n));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(added);
    });
}

TEST(ColumnChange, TheTextOnScreenStaysWhereItIsAndThePartsBelowMove)
{
    struct Case {
        const char* name;
        std::size_t changed;  // the part changed, at its third block
        std::size_t shown;    // the part whose twentieth block is at the viewport's top
        bool moves;           // whether the scrolling follows the change
    };
    const Case cases[] = {
        {"above, in the part shown", 1, 1, true},
        {"in a part above", 0, 2, true},
        {"below, in the part shown", 1, 1, false},
        {"in a part below", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Column column;
        ASSERT_TRUE(column.view.isWhole());
        ASSERT_EQ(column.view.partCount(), 3u);
        const int changedBlock = c.moves || c.changed != c.shown ? 2 : 40;
        column.view.verticalScrollBar()->setValue(int(column.blockTop(c.shown, 20)) + 3);
        const int scrolled = column.scrolled();
        const auto before = column.top();
        const double height = column.view.partTop(c.changed + 1) - column.view.partTop(c.changed);
        const double below = column.view.partTop(3);
        const int maximum = column.view.verticalScrollBar()->maximum();
        QSignalSpy placed(&column.view, &ReaderColumn::placesChanged);

        addWords(column, c.changed, changedBlock);
        const double grown = column.view.partTop(c.changed + 1) - column.view.partTop(c.changed) - height;
        EXPECT_GT(grown, 20);
        EXPECT_DOUBLE_EQ(column.view.partTop(3), below + grown);
        EXPECT_NEAR(column.view.verticalScrollBar()->maximum(), maximum + grown, 1);
        EXPECT_EQ(placed.size(), 1);
        const auto after = column.top();
        EXPECT_EQ(after.first, before.first);
        EXPECT_NEAR(after.second, before.second, 1);
        EXPECT_EQ(column.scrolled(), c.moves ? int(std::lround(scrolled + grown)) : scrolled);
    }
}

TEST(ColumnChange, TheSelectionKeepsToItsText)
{
    Column column;
    QTextDocument& document = *column.view.part(1).document;
    const QTextBlock block = document.findBlockByNumber(7);
    const int from = block.position() + 2;
    column.view.select({1, from}, {2, 10});
    const QString selected = column.view.selectedText();
    addWords(column, 1, 1);
    EXPECT_EQ(column.view.selectedText().toStdString(), selected.toStdString());
    EXPECT_EQ(column.view.anchor().position, from + added.size());
}

}  // namespace pennwick::columnchangetest
