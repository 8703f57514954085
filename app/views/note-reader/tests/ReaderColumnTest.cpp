// The reading column of several documents, each laid out before it comes.

#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pennwick;

namespace {

ReaderStyle style()
{
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    return style;
}

// A note of `chapters` chapters, each a heading, a paragraph that wraps and a list.
QString note(int chapters)
{
    QString text;
    for (int i = 0; i < chapters; ++i)
        text += QStringLiteral("# Chapter %1\n\nA paragraph long enough to wrap in a narrow column, with **strong** "
                               "words and *emphasis* in it, number %1.\n\n- one\n- two\n\n")
                    .arg(i);
    return text;
}

// The reading's pieces in `count` runs of about the same number, each laid out at `width`.
std::vector<ComposedReading> runs(const Reading& reading, std::size_t count, double width)
{
    std::vector<ComposedReading> out;
    for (std::size_t k = 0; k < count; ++k) {
        ComposedReading run = ReaderComposer::composeRun(reading, style(), reading.pieces.size() * k / count,
                                                         reading.pieces.size() * (k + 1) / count);
        LaidOutAway::layOut(*run.document, width);
        out.push_back(std::move(run));
    }
    return out;
}

double height(const ComposedReading& part)
{
    return part.document->documentLayout()->documentSize().height();
}

struct Column {
    bool started = (pennwick::testing::application<QApplication>(), true);
    ReaderColumn view;

    Column()
    {
        view.resize(400, 300);
        view.show();
        pennwick::testing::settle();
    }
};

TEST(ReaderColumn, PartsTakeTheirPlacesFromTheTopWithoutAGapWhateverOrderTheyComeIn)
{
    Column column;
    const Reading reading = Reading::make(note(12), FolderPath{}, nullptr, style().size, style().face);
    std::vector<ComposedReading> parts = runs(reading, 3, column.view.documentWidth());
    const double heights[] = {height(parts[0]), height(parts[1]), height(parts[2])};
    const std::uint64_t started = column.view.start(3);
    EXPECT_EQ(column.view.placedParts(), 0u);
    column.view.addPart(started, 2, std::move(parts[2]));
    EXPECT_EQ(column.view.placedParts(), 0u);
    EXPECT_EQ(column.view.verticalScrollBar()->maximum(), 0);
    column.view.addPart(started, 0, std::move(parts[0]));
    EXPECT_EQ(column.view.placedParts(), 1u);
    EXPECT_FALSE(column.view.isWhole());
    column.view.addPart(started, 1, std::move(parts[1]));
    ASSERT_TRUE(column.view.isWhole());
    EXPECT_EQ(column.view.partTop(0), 0);
    EXPECT_EQ(column.view.partTop(1), heights[0]);
    EXPECT_EQ(column.view.partTop(2), heights[0] + heights[1]);
    EXPECT_EQ(column.view.partTop(3), heights[0] + heights[1] + heights[2]);
    EXPECT_EQ(column.view.verticalScrollBar()->maximum(),
              int(std::ceil(column.view.partTop(3))) - column.view.viewport()->height());
}

TEST(ReaderColumn, APartThatIsNotWantedIsLetGoOf)
{
    Column column;
    const Reading reading = Reading::make(note(4), FolderPath{}, nullptr, style().size, style().face);
    std::vector<ComposedReading> parts = runs(reading, 2, column.view.documentWidth());
    std::vector<ComposedReading> again = runs(reading, 2, column.view.documentWidth());
    const double first = height(parts[0]);
    const std::uint64_t old = column.view.start(2);
    const std::uint64_t started = column.view.start(1);
    // Of the column started before.
    column.view.addPart(old, 0, std::move(again[1]));
    EXPECT_EQ(column.view.placedParts(), 0u);
    column.view.addPart(started, 0, std::move(parts[0]));
    // Past the count, and a second part for a place that has one.
    column.view.addPart(started, 1, std::move(parts[1]));
    column.view.addPart(started, 0, std::move(again[0]));
    ASSERT_EQ(column.view.placedParts(), 1u);
    EXPECT_EQ(column.view.partTop(1), first);
    EXPECT_EQ(column.view.part(0).document->documentLayout()->documentSize().height(), first);
    // A new column drops the parts of the old one.
    column.view.start(2);
    EXPECT_EQ(column.view.placedParts(), 0u);
    EXPECT_EQ(column.view.partCount(), 2u);
}

// What a part draws of itself from `top` down, on the column's background, as if it were
// the whole reading: its marks placed from its own start, or none.
QImage drawn(const ReaderColumn& view, const ComposedReading& part, double top, bool withMarks = true)
{
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(view.viewport()->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.translate(0, -top);
    const ReaderMarks marks(*part.document, 0, view,
                            {style(), view.documentWidth() - 2 * ReaderMetrics::margin, false, {}});
    const std::vector<const ReaderMark*> all = marks.between(part.marks, top, top + image.height());
    if (withMarks) {
        painter.save();
        marks.paintBehind(painter, all);
        painter.restore();
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = view.palette();
    context.clip = QRectF(QPointF(0, top), QSizeF(image.size()));
    part.document->documentLayout()->draw(&painter, context);
    if (withMarks)
        marks.paintInFront(painter, all);
    return image;
}

// Each part's marks (here list markers, task boxes, code boxes and their language, quote
// bars) are drawn at the part's top plus their place in the part.
TEST(ReaderColumn, ScrolledAnywhereItShowsWhatThePartThereDrawsWithItsMarks)
{
    Column column;
    column.view.setReaderStyle(style());
    QString text;
    for (int i = 0; i < 30; ++i)
        text += note(1) + QStringLiteral("- [x] done %1\n\n> quoted %1\n\n```swift\nlet n = %1\n```\n\n").arg(i);
    const Reading reading = Reading::make(text, FolderPath{}, nullptr, style().size, style().face);
    const std::uint64_t started = column.view.start(3);
    // Made on a thread that has ended by the time the column draws them.
    std::vector<ComposedReading> parts;
    QThread* home = QThread::currentThread();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        parts = runs(reading, 3, column.view.documentWidth());
        for (ComposedReading& part : parts)
            LaidOutAway::handOver(*part.document, home);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(60'000));
    worker.reset();
    for (std::size_t k = 0; k < parts.size(); ++k)
        column.view.addPart(started, k, std::move(parts[k]));
    ASSERT_TRUE(column.view.isWhole());
    ASSERT_GT(column.view.partTop(1), column.view.viewport()->height());
    for (const std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
        const int scrolled = int(column.view.partTop(k)) + 10;
        column.view.verticalScrollBar()->setValue(scrolled);
        ASSERT_EQ(column.view.verticalScrollBar()->value(), scrolled) << k;
        const QImage shown = column.view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = drawn(column.view, column.view.part(k), scrolled - column.view.partTop(k));
        EXPECT_EQ(shown, expected) << k;
        EXPECT_NE(expected, drawn(column.view, column.view.part(k), scrolled - column.view.partTop(k), false)) << k;
    }
    // Where the second part meets the first, to be looked at.
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty()) {
        column.view.verticalScrollBar()->setValue(int(column.view.partTop(1)) - column.view.viewport()->height() / 2);
        column.view.viewport()->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("column-seam.png")));
    }
}

TEST(ReaderColumn, ANewWidthAsksForPartsLaidOutAtIt)
{
    Column column;
    QSignalSpy widths(&column.view, &ReaderColumn::documentWidthChanged);
    column.view.resize(500, 300);
    pennwick::testing::settle();
    ASSERT_FALSE(widths.isEmpty());
    EXPECT_EQ(widths.last().at(0).toDouble(), column.view.documentWidth());
    widths.clear();
    column.view.resize(500, 400);
    pennwick::testing::settle();
    EXPECT_TRUE(widths.isEmpty());
}

}  // namespace
