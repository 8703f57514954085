// The document the reader composes: spacing, indents, markers and the boxes drawn around it.

#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "core/markdown/ReadingSpacing.h"
#include "testing/Monospace.h"
#include "testing/QtApplication.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pennwick;

namespace {

// The application has to exist before the style is made, since the default palette comes from it
// and composing needs its fonts.
ComposedReading composed(const QString& text)
{
    pennwick::testing::application<QApplication>();
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    return ReaderComposer::compose(Reading::make(text, FolderPath{}, nullptr, style.size, style.face), style);
}

// The format of the first character of the first `word` in the document.
QTextCharFormat formatOf(QTextDocument& document, const QString& word)
{
    // Plain text has one character for each position in the document, block separators included,
    // so an index into it serves as a cursor position.
    const int at = int(document.toPlainText().indexOf(word));
    EXPECT_GE(at, 0) << word.toStdString();
    QTextCursor cursor(&document);
    // A cursor's character format is that of the character before it, hence the step of one: for a
    // word at 10, the cursor at 11 reads the character at 10.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

// Runs take their style's ink from the colours the reading is given: a link keeps its own
// inside a quote, whose text is in the secondary ink.
TEST(ReaderComposer, RunsTakeTheirStylesInksFromTheReadingsColours)
{
    pennwick::testing::application<QApplication>();
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    // Three colours unlike each other, so a run drawn in the wrong ink can't match by chance.
    const QColor text(1, 2, 3), secondary(10, 20, 30), link(40, 50, 60);
    style.colours.styles.inks = {text, secondary, link};
    const QString note = QStringLiteral("Plain and **strong** and a [link](To.md).\n\n> Quoted and a [linked](Q.md) word.\n");
    const ComposedReading reading =
        ReaderComposer::compose(Reading::make(note, FolderPath{}, nullptr, style.size, style.face), style);
    // The search takes the first match, so "link" is found in the opening paragraph and only
    // "linked" reaches into the quote.
    const struct {
        const char* word;
        QColor colour;
    } cases[] = {{"Plain", text}, {"strong", text}, {"link", link}, {"Quoted", secondary}, {"linked", link}};
    for (const auto& c : cases)
        EXPECT_EQ(formatOf(*reading.document, QString::fromLatin1(c.word)).foreground().color(), c.colour) << c.word;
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
    // The first piece is left out because its space goes into the root frame's top margin, which
    // the test of composed runs checks.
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
        // Each level outside the item adds 24, and the item's own marker column another 24, so the
        // text starts at 24, 48 and 72.
        EXPECT_EQ(reading.document->findBlockByNumber(mark.firstBlock).blockFormat().leftMargin(),
                  (depth - 1) * 24.0 + 24.0);
    }
}

TEST(ReaderComposer, QuotesIndentPastTheirBars)
{
    const ComposedReading reading = composed(QStringLiteral("> > twice quoted\n"));
    // Nested quotes around one paragraph make a single piece that carries the level, not a piece
    // for each quote. Its indent comes to 16 a level.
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
        // Only the marker is set, so the text has to follow from it alone. Without a marker it is
        // empty.
        ListPlace place;
        place.marker = row.marker;
        EXPECT_EQ(ReaderComposer::markerText(place), row.text);
    }
    const ComposedReading reading = composed(QStringLiteral("7) seven\n8) eight\n"));
    ASSERT_EQ(reading.marks.size(), 2u);
    // The second item counts on from the 7 the list starts at, and a number written with a bracket
    // is still shown with a full stop.
    EXPECT_EQ(ReaderComposer::markerText(*reading.marks[1].list), QStringLiteral("8."));
}

TEST(ReaderComposer, ABlockKeepsItsLineBreaksInsideIt)
{
    const ComposedReading reading = composed(QStringLiteral("one  \ntwo\n\n```\nlet a = 1\nlet b = 2\n```\n"));
    ASSERT_EQ(reading.marks.size(), 2u);
    // The two spaces at the end of the first line make a hard break, which has to stay a line
    // separator inside the block and not start a new one.
    EXPECT_EQ(reading.marks[0].firstBlock, reading.marks[0].lastBlock);
    const ReaderMark& code = reading.marks[1];
    EXPECT_EQ(code.kind, ReaderMark::Kind::code);
    // The mark keeps the code with ordinary newlines, while the document holds the same lines in
    // one block, parted by U+2028, Qt's line separator.
    EXPECT_EQ(code.plain, QStringLiteral("let a = 1\nlet b = 2"));
    // The code's text is in the block before the mark's last one, so the mark spans more blocks
    // than the text alone.
    EXPECT_EQ(reading.document->findBlockByNumber(code.lastBlock - 1).text(),
              QStringLiteral("let a = 1\u2028let b = 2"));
}

TEST(ReaderComposer, LinksCarryTheirAddressAndInlineCodeIsMonospaced)
{
    const ComposedReading reading = composed(QStringLiteral("See [the other note](Other%20note.md) and `code`."));
    const QTextBlock block = reading.document->findBlockByNumber(reading.marks.at(0).firstBlock);
    QString href;
    bool monospaced = false;
    // A fragment is a stretch of text in one format. Finding "code" as a whole fragment therefore
    // also shows that its format differs from that of the words around it.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isAnchor())
            href = fragment.charFormat().anchorHref();
        if (fragment.text() == QStringLiteral("code"))
            monospaced = pennwick::testing::drawsMonospaced(fragment.charFormat().font());
    }
    // The address stays percent-encoded as the note has it, and is not decoded to a space.
    EXPECT_EQ(href, QStringLiteral("Other%20note.md"));
    EXPECT_TRUE(monospaced);
}

TEST(ReaderComposer, RunsOfALongTableShareTheirColumnsAndOnlyTheFirstHasAHeader)
{
    QString text = QStringLiteral("| Name | Amount |\n|---|--:|\n");
    // With 201 rows, one more than a run takes, the last row is cut off into a run of its own.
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
    // The second run holds a single short row. Were it measured by itself, its columns and width
    // would come out different and the table would break at the cut.
    EXPECT_EQ(first.tableWidth, second.tableWidth);
    const auto tabs = [&](int block) { return reading.document->findBlockByNumber(block).blockFormat().tabPositions(); };
    EXPECT_EQ(tabs(first.firstBlock), tabs(second.firstBlock));
    // Two columns need one tab, since the first column starts at the margin. The colon at the
    // right of the second column's rule makes it a right tab.
    ASSERT_EQ(tabs(second.firstBlock).size(), 1);
    EXPECT_EQ(tabs(second.firstBlock)[0].type, QTextOption::RightTab);
    // Rows count from 0, so the first run ends at row 199 and this one holds row 200, its cells
    // joined by a tab.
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

// Code and bold can be wider than the same characters in the body's face. A column measured
// without regard to the cells' formats would be too narrow, and its text would run into the gap.
TEST(ReaderComposer, CellsInCodeOrBoldKeepTheGapBeforeTheNextColumn)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a long table cut into runs" : "a table");
        QString text = syntaxTable;
        // The 4 rows of the syntax table and these 200 make 204, enough for a second run.
        if (cut)
            for (int i = 0; i < 200; ++i)
                text += QStringLiteral("| row | `x` | plain |\n");
        const ComposedReading reading = composed(text);
        // Asking for the size afterwards makes the layout happen, so that the rows have lines to
        // measure.
        reading.document->setTextWidth(4000);  // nothing wraps: only the columns are looked at
        (void)reading.document->documentLayout()->documentSize();
        const ReaderMark& table = reading.marks.at(0);
        // The header and the 4 syntax rows are looked at, 5 blocks in all. The rows added for
        // length are alike and are passed over.
        for (int b = table.firstBlock; b <= table.lastBlock && b < table.firstBlock + 5; ++b) {
            const QTextBlock row = reading.document->findBlockByNumber(b);
            // The positions below are read from the row's first line, so they mean something only
            // if the whole row is on it.
            ASSERT_EQ(row.layout()->lineCount(), 1);
            const QTextLine line = row.layout()->lineAt(0);
            const QString characters = row.text();
            for (qsizetype tab = characters.indexOf(u'\t'); tab >= 0; tab = characters.indexOf(u'\t', tab + 1)) {
                // Where the cell before the tab ends, and where the next one starts.
                const double end = line.cursorToX(int(tab));
                // The tab is a single character, so the position after it is where the next cell's
                // text begins, however that column is aligned.
                const double next = line.cursorToX(int(tab) + 1);
                // Half a unit is allowed for rounding in the text's measures.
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
    // The mark's first block is the header, so the rows start one block on. The third cell has no
    // column to go in and is dropped.
    EXPECT_EQ(reading.document->findBlockByNumber(table.firstBlock + 1).text(), QStringLiteral("1\t2"));
    // The tab stays even with nothing after it, so a short row has as many cells as the others.
    EXPECT_EQ(reading.document->findBlockByNumber(table.firstBlock + 2).text(), QStringLiteral("4\t"));
}

// A note of every kind of piece, a few of each.
const QString mixedNote = QStringLiteral(
    "# Title\n\nA paragraph with **strong** words and a [link](Other.md).\n\n"
    "- one\n- [ ] a task\n  - nested\n\n> A quote\n> > nested\n\n"
    "```swift\nlet a = 1\n```\n\n| a | b |\n|---|--:|\n| 1 | 2 |\n\n"
    "Section\n-------\n\n---\n\nLast paragraph.\n");

TEST(ReaderComposer, ARunOfPiecesComposesAsTheWholeAndStandsBelowTheColumnsStart)
{
    pennwick::testing::application<QApplication>();
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    const Reading reading = Reading::make(mixedNote, FolderPath{}, nullptr, style.size, style.face);
    const ComposedReading whole = ReaderComposer::compose(reading, style);
    // One of the runs below starts at piece 7 and goes to the end, so it would be empty with fewer
    // than 8 pieces.
    ASSERT_GE(whole.marks.size(), 8u);
    const struct {
        std::size_t from;
        std::size_t to;
    } runs[] = {{0, 3}, {3, 7}, {7, whole.marks.size()}, {2, 3}};
    // The runs are the note's start, a middle stretch, its end and a single piece, so both the
    // first run's margin and the later runs' are met.
    for (const auto& run : runs) {
        const ComposedReading part = ReaderComposer::composeRun(reading, style, run.from, run.to);
        ASSERT_EQ(part.marks.size(), run.to - run.from) << run.from;
        // The same pieces, block for block, counted from the run's own start.
        const int shift = whole.marks[run.from].firstBlock - part.marks.front().firstBlock;
        for (std::size_t i = 0; i < part.marks.size(); ++i) {
            const ReaderMark& a = whole.marks[run.from + i];
            const ReaderMark& b = part.marks[i];
            // A piece has the same id whichever run it is composed in, so the id can't depend on
            // its place in the run.
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.lastBlock - a.firstBlock, b.lastBlock - b.firstBlock);
            for (int n = b.firstBlock; n <= b.lastBlock; ++n) {
                // Block numbers start afresh in each run's document. If the run's first piece were
                // at block 9 of the whole and block 0 here, the shift would be 9, and block 2 here
                // would be held against block 11.
                const QTextBlock x = whole.document->findBlockByNumber(n + shift);
                const QTextBlock y = part.document->findBlockByNumber(n);
                EXPECT_EQ(x.text(), y.text()) << run.from << " piece " << i;
                EXPECT_EQ(x.blockFormat(), y.blockFormat()) << run.from << " piece " << i;
            }
        }
        // A run's first piece has its space in the root frame's margin. Only the run that starts
        // the column adds the column's own top margin; added to later runs too, it would open a
        // wider gap at every seam.
        const double above = part.marks.front().spaceAbove;
        EXPECT_EQ(part.document->rootFrame()->frameFormat().topMargin(),
                  run.from == 0 ? ReaderMetrics::topMargin + above : above)
            << run.from;
    }
}

// The reader may compose and lay out runs of a long note on worker threads and draw them on
// the window's. The worker here has ended before the drawing, as a pool's thread may.
TEST(LaidOutAway, ARunLaidOutOnAnEndedThreadIsPlacedAndDrawnAsOnTheWindowsThread)
{
    pennwick::testing::application<QApplication>();
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    QString text;
    for (int i = 0; i < 20; ++i)
        text += mixedNote;
    const Reading reading = Reading::make(text, FolderPath{}, nullptr, style.size, style.face);
    // The middle third is taken, so the run begins and ends inside the note: of 300 pieces, those
    // from 100 up to 200.
    const std::size_t from = reading.pieces.size() / 3;
    const std::size_t to = 2 * reading.pieces.size() / 3;
    constexpr double width = 560;
    // Both threads go through the same steps with the same width, so a difference found below
    // comes from the thread and not from the input.
    const auto laidOut = [&] {
        ComposedReading composed = ReaderComposer::composeRun(reading, style, from, to);
        LaidOutAway::layOut(*composed.document, width);
        return composed;
    };
    // Declared outside the worker's function, so the document outlives the thread that made it.
    ComposedReading away;
    QThread* home = QThread::currentThread();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        away = laidOut();
        // A QObject can be pushed to another thread only from the one it lives in, so the
        // hand-over is the worker's last step and can't wait until the thread has ended.
        LaidOutAway::handOver(*away.document, home);
    }));
    worker->start();
    // Until the wait returns, the worker may still be writing the result, so nothing here reads it
    // earlier.
    ASSERT_TRUE(worker->wait(60'000));
    // The thread object goes too, so the drawing below can't lean on anything that lived with it.
    worker.reset();
    const ComposedReading here = laidOut();
    ASSERT_EQ(away.document->thread(), home);
    ASSERT_EQ(away.document->blockCount(), here.document->blockCount());
    // The walk is ended by the first document alone. The equal block counts asserted before it
    // keep the second from running out sooner.
    for (QTextBlock a = away.document->begin(), b = here.document->begin(); a.isValid(); a = a.next(), b = b.next()) {
        ASSERT_TRUE(a.layout() && a.layout()->lineCount() > 0) << a.blockNumber();
        ASSERT_EQ(away.document->documentLayout()->blockBoundingRect(a),
                  here.document->documentLayout()->blockBoundingRect(b))
            << a.blockNumber();
        ASSERT_EQ(a.layout()->lineCount(), b.layout()->lineCount()) << a.blockNumber();
    }
    const auto drawn = [&](QTextDocument& document, double top) {
        QImage image(QSize(int(width), 900), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter is moved up by `top`, so the slice of the document that starts there lands
        // at the image's upper edge. The clip is given in the document's coordinates and names the
        // same slice.
        painter.translate(0, -top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = QApplication::palette();
        context.clip = QRectF(QPointF(0, top), QSizeF(image.size()));
        document.documentLayout()->draw(&painter, context);
        return image;
    };
    // The slices are 900 high, one from the top and one from halfway down, floored to a whole
    // pixel. The slice at -2000 ends at -1100, above the document, and so shows the background
    // alone.
    for (const double top : {0.0, std::floor(here.document->size().height() / 2)}) {
        const QImage a = drawn(*away.document, top);
        EXPECT_EQ(a, drawn(*here.document, top)) << top;
        // Text was drawn, not only the background.
        EXPECT_NE(a, drawn(*away.document, -2000)) << top;
    }
}

}  // namespace
