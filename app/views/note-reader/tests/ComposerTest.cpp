// The document the reader composes: spacing, indents, markers and the boxes drawn around it.

#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "core/markdown/ReadingSpacing.h"
#include "testing/Monospace.h"
#include "testing/QtApplication.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

ComposedReading composed(const QString& text)
{
    pennwick::testing::application<QApplication>();
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    return ReaderComposer::compose(Reading::make(text, FolderPath{}, nullptr, style.size, style.face), style);
}

TEST(ReaderComposer, SpaceAboveEachPieceFollowsItsSpacing)
{
    const struct {
        BlockSpacing spacing;
        double points;
    } table[] = {{BlockSpacing::none, 0}, {BlockSpacing::item, 4}, {BlockSpacing::paragraph, 12},
                 {BlockSpacing::section, 24}, {BlockSpacing::row, 8}};
    for (const auto& row : table)
        EXPECT_EQ(ReadingSpacing::above(row.spacing), row.points);

    const ComposedReading reading = composed(QStringLiteral("# Title\n\nA paragraph.\n\n- one\n- two\n"));
    ASSERT_GE(reading.marks.size(), 4u);
    for (std::size_t i = 1; i < reading.marks.size(); ++i) {
        const ReaderMark& mark = reading.marks[i];
        const QTextBlock block = reading.document->findBlockByNumber(mark.firstBlock);
        EXPECT_EQ(block.blockFormat().topMargin(), mark.spaceAbove) << i;
    }
}

TEST(ReaderComposer, ListTextStartsPastItsMarkerColumnAtEveryDepth)
{
    const ComposedReading reading = composed(QStringLiteral("- one\n  - two\n    - three\n"));
    ASSERT_EQ(reading.marks.size(), 3u);
    for (int depth = 1; depth <= 3; ++depth) {
        const ReaderMark& mark = reading.marks[std::size_t(depth - 1)];
        ASSERT_TRUE(mark.list);
        EXPECT_EQ(mark.list->depth, depth);
        EXPECT_EQ(reading.document->findBlockByNumber(mark.firstBlock).blockFormat().leftMargin(),
                  (depth - 1) * 24.0 + 24.0);
    }
}

TEST(ReaderComposer, QuotesIndentPastTheirBars)
{
    const ComposedReading reading = composed(QStringLiteral("> > twice quoted\n"));
    ASSERT_EQ(reading.marks.size(), 1u);
    EXPECT_EQ(reading.marks[0].quoteLevel, 2);
    EXPECT_EQ(reading.marks[0].indent, 32.0);
}

TEST(ReaderComposer, MarkersShowTheItemsOwnNumber)
{
    const struct {
        std::optional<ListMarker> marker;
        QString text;
    } table[] = {{std::nullopt, QString()}, {ListMarker::bullet(), QStringLiteral("\u2022")},
                 {ListMarker::number(3), QStringLiteral("3.")}, {ListMarker::number(10), QStringLiteral("10.")}};
    for (const auto& row : table) {
        ListPlace place;
        place.marker = row.marker;
        EXPECT_EQ(ReaderComposer::markerText(place), row.text);
    }
    const ComposedReading reading = composed(QStringLiteral("7) seven\n8) eight\n"));
    ASSERT_EQ(reading.marks.size(), 2u);
    EXPECT_EQ(ReaderComposer::markerText(*reading.marks[1].list), QStringLiteral("8."));
}

TEST(ReaderComposer, ABlockKeepsItsLineBreaksInsideIt)
{
    const ComposedReading reading = composed(QStringLiteral("one  \ntwo\n\n```\nlet a = 1\nlet b = 2\n```\n"));
    ASSERT_EQ(reading.marks.size(), 2u);
    EXPECT_EQ(reading.marks[0].firstBlock, reading.marks[0].lastBlock);
    const ReaderMark& code = reading.marks[1];
    EXPECT_EQ(code.kind, ReaderMark::Kind::code);
    EXPECT_EQ(code.plain, QStringLiteral("let a = 1\nlet b = 2"));
    EXPECT_EQ(reading.document->findBlockByNumber(code.lastBlock - 1).text(),
              QStringLiteral("let a = 1\u2028let b = 2"));
}

TEST(ReaderComposer, LinksCarryTheirAddressAndInlineCodeIsMonospaced)
{
    const ComposedReading reading = composed(QStringLiteral("See [the other note](Other%20note.md) and `code`."));
    const QTextBlock block = reading.document->findBlockByNumber(reading.marks.at(0).firstBlock);
    QString href;
    bool monospaced = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isAnchor())
            href = fragment.charFormat().anchorHref();
        if (fragment.text() == QStringLiteral("code"))
            monospaced = pennwick::testing::drawsMonospaced(fragment.charFormat().font());
    }
    EXPECT_EQ(href, QStringLiteral("Other%20note.md"));
    EXPECT_TRUE(monospaced);
}

TEST(ReaderComposer, RunsOfALongTableShareTheirColumnsAndOnlyTheFirstHasAHeader)
{
    QString text = QStringLiteral("| Name | Amount |\n|---|--:|\n");
    for (int i = 0; i < 201; ++i)
        text += QStringLiteral("| row %1 | %1 |\n").arg(i);
    const ComposedReading reading = composed(text);
    ASSERT_EQ(reading.marks.size(), 2u);
    const ReaderMark& first = reading.marks[0];
    const ReaderMark& second = reading.marks[1];
    EXPECT_TRUE(first.tableHeader);
    EXPECT_FALSE(second.tableHeader);
    EXPECT_EQ(first.lastBlock - first.firstBlock + 1, 201);  // the header and 200 rows
    EXPECT_EQ(second.lastBlock - second.firstBlock + 1, 1);
    EXPECT_EQ(first.tableWidth, second.tableWidth);
    const auto tabs = [&](int block) { return reading.document->findBlockByNumber(block).blockFormat().tabPositions(); };
    EXPECT_EQ(tabs(first.firstBlock), tabs(second.firstBlock));
    ASSERT_EQ(tabs(second.firstBlock).size(), 1);
    EXPECT_EQ(tabs(second.firstBlock)[0].type, QTextOption::RightTab);
    EXPECT_EQ(reading.document->findBlockByNumber(second.firstBlock).text(), QStringLiteral("row 200\t200"));
}

// A help note's table of syntax, whose cells hold code and bold.
const QString syntaxTable = QStringLiteral(
    "| Style | Syntax | Example |\n"
    "|---|:---:|---|\n"
    "| Bold | `** **` or `__ __` | **This is bold text** |\n"
    "| Italic | `* *` or `_ _` | *This text is italicized* |\n"
    "| Code | `` ` `` | `let total = price * quantity` |\n"
    "| **Bold and nested italic** | `** **` and `_ _` | **This text is _extremely_ important** |\n");

TEST(ReaderComposer, CellsInCodeOrBoldKeepTheGapBeforeTheNextColumn)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a long table cut into runs" : "a table");
        QString text = syntaxTable;
        if (cut)
            for (int i = 0; i < 200; ++i)
                text += QStringLiteral("| row | `x` | plain |\n");
        const ComposedReading reading = composed(text);
        reading.document->setTextWidth(4000);  // nothing wraps: only the columns are looked at
        (void)reading.document->documentLayout()->documentSize();
        const ReaderMark& table = reading.marks.at(0);
        for (int b = table.firstBlock; b <= table.lastBlock && b < table.firstBlock + 5; ++b) {
            const QTextBlock row = reading.document->findBlockByNumber(b);
            ASSERT_EQ(row.layout()->lineCount(), 1);
            const QTextLine line = row.layout()->lineAt(0);
            const QString characters = row.text();
            for (qsizetype tab = characters.indexOf(u'\t'); tab >= 0; tab = characters.indexOf(u'\t', tab + 1)) {
                // Where the cell before the tab ends, and where the next one starts.
                const double end = line.cursorToX(int(tab));
                const double next = line.cursorToX(int(tab) + 1);
                EXPECT_GE(next - end, ReaderMetrics::columnGap - 0.5)
                    << characters.toStdString() << " at " << tab;
            }
        }
    }
}

TEST(ReaderComposer, CellsPastTheColumnsAreLeftOutAndMissingOnesStayEmpty)
{
    const ComposedReading reading = composed(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 | 3 |\n| 4 |\n"));
    ASSERT_EQ(reading.marks.size(), 1u);
    const ReaderMark& table = reading.marks[0];
    EXPECT_EQ(reading.document->findBlockByNumber(table.firstBlock + 1).text(), QStringLiteral("1\t2"));
    EXPECT_EQ(reading.document->findBlockByNumber(table.firstBlock + 2).text(), QStringLiteral("4\t"));
}

}  // namespace
