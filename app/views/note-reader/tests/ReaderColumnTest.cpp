// The reading column of several documents, each laid out before it comes.

#include "app/views/note-reader/tests/PartsHere.h"
#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReadingParts.h"
#include "core/project-model/Paths.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace pennwick;

namespace {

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
        ComposedReading run = ReaderComposer::composeRun(reading, readertest::plainStyle(), reading.pieces.size() * k / count,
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
    const Reading reading = Reading::make(note(12), FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face);
    std::vector<ComposedReading> parts = runs(reading, 3, column.view.documentWidth(3));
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
    const Reading reading = Reading::make(note(4), FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face);
    std::vector<ComposedReading> parts = runs(reading, 2, column.view.documentWidth(2));
    std::vector<ComposedReading> again = runs(reading, 2, column.view.documentWidth(2));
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
    // A new column's parts take the place of the old one's once its first is there.
    std::vector<ComposedReading> next = runs(reading, 2, column.view.documentWidth(2));
    const double nextFirst = height(next[0]);
    const std::uint64_t newer = column.view.start(2);
    EXPECT_EQ(column.view.placedParts(), 1u);
    EXPECT_EQ(column.view.partCount(), 1u);
    EXPECT_FALSE(column.view.isWhole());
    column.view.addPart(newer, 1, std::move(next[1]));
    EXPECT_EQ(column.view.partCount(), 1u);
    column.view.addPart(newer, 0, std::move(next[0]));
    EXPECT_EQ(column.view.partCount(), 2u);
    EXPECT_TRUE(column.view.isWhole());
    EXPECT_EQ(column.view.partTop(1), nextFirst);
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
                            {readertest::plainStyle(), view.documentWidth() - 2 * ReaderMetrics::margin, false, {}});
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
    column.view.setReaderStyle(readertest::plainStyle());
    QString text;
    for (int i = 0; i < 30; ++i)
        text += note(1) + QStringLiteral("- [x] done %1\n\n> quoted %1\n\n```swift\nlet n = %1\n```\n\n").arg(i);
    const Reading reading = Reading::make(text, FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face);
    const std::uint64_t started = column.view.start(3);
    // Made on a thread that has ended by the time the column draws them.
    std::vector<ComposedReading> parts;
    QThread* home = QThread::currentThread();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        parts = runs(reading, 3, column.view.documentWidth(3));
        for (ComposedReading& part : parts)
            LaidOutAway::handOver(*part.document, home);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(60'000));
    worker.reset();
    // The layouts' timers come to this thread by calls posted to it, as the window's loop
    // would run them.
    pennwick::testing::settle();
    for (std::size_t k = 0; k < parts.size(); ++k)
        column.view.addPart(started, k, std::move(parts[k]));
    ASSERT_TRUE(column.view.isWhole());
    ASSERT_GT(column.view.partTop(1), column.view.viewport()->height());
    // The parts alone, without the caret the column draws while it has the focus.
    column.view.clearFocus();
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

// A column of three parts of a note, all placed.
struct Placed : Column {
    Reading reading;

    explicit Placed(const QString& text = note(12))
        : reading(Reading::make(text, FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face))
    {
        view.setReaderStyle(readertest::plainStyle());
        std::vector<ComposedReading> parts = runs(reading, 3, view.documentWidth(3));
        const std::uint64_t started = view.start(3);
        for (std::size_t k = 0; k < parts.size(); ++k)
            view.addPart(started, k, std::move(parts[k]));
    }

    // Where a place of the column is in the note's one document.
    int wholePosition(ReaderColumn::Place place) const
    {
        int before = 0;
        for (std::size_t k = 0; k < place.part; ++k)
            before += view.part(k).document->characterCount();
        return before + place.position;
    }
    // The text of the note's one document between two places of the column.
    QString wholeText(ReaderColumn::Place from, ReaderColumn::Place to) const
    {
        const ComposedReading whole = ReaderComposer::compose(reading, readertest::plainStyle());
        QTextCursor cursor(whole.document.get());
        cursor.setPosition(wholePosition(from));
        cursor.setPosition(wholePosition(to), QTextCursor::KeepAnchor);
        return cursor.selection().toPlainText();
    }
    int end(std::size_t part) const { return view.part(part).document->characterCount() - 1; }

    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(view.viewport(), &event);
    }
};

TEST(ReaderColumn, ASelectionAcrossPartsCopiesWhatTheSameSelectionOfOneDocumentWould)
{
    Placed column;
    ASSERT_TRUE(column.view.isWhole());
    struct Case {
        ReaderColumn::Place anchor;
        ReaderColumn::Place cursor;
    };
    const Case cases[] = {
        {{0, 5}, {2, 7}},
        {{2, 7}, {0, 5}},                  // made upwards
        {{1, 3}, {1, 40}},                 // within one part
        {{0, column.end(0)}, {1, 0}},      // only the break between two parts
        {{0, 0}, {2, column.end(2)}},
    };
    for (const Case& c : cases) {
        column.view.select(c.anchor, c.cursor);
        const auto [from, to] = std::minmax(c.anchor, c.cursor);
        const QString expected = column.wholeText(from, to);
        EXPECT_EQ(column.view.selectedText(), expected) << c.anchor.part << " " << c.cursor.part;
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&column.view, QKeySequence::Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    }
    QTest::keySequence(&column.view, QKeySequence::SelectAll);
    EXPECT_EQ(column.view.selectedText(), column.wholeText({0, 0}, {2, column.end(2)}));
    // The selection stays while the old parts do, and a new column has nothing selected.
    const std::uint64_t started = column.view.start(1);
    EXPECT_TRUE(column.view.hasSelection());
    column.view.addPart(started, 0, std::move(runs(column.reading, 1, column.view.documentWidth()).front()));
    EXPECT_FALSE(column.view.hasSelection());
    EXPECT_TRUE(column.view.selectedText().isEmpty());
}

TEST(ReaderColumn, DraggingFromTheTopToTheEndSelectsTheWholeNote)
{
    Placed column;
    QScrollBar* scroll = column.view.verticalScrollBar();
    column.mouse(QEvent::MouseButtonPress, QPointF(2, 2));
    scroll->setValue(scroll->maximum());
    const QPointF bottom(column.view.viewport()->width() - 2, column.view.viewport()->height() - 2);
    column.mouse(QEvent::MouseMove, bottom);
    column.mouse(QEvent::MouseButtonRelease, bottom);
    EXPECT_EQ(column.view.selectedText(), column.wholeText({0, 0}, {2, column.end(2)}));
    // With the shift key a press in the middle part ends the selection there.
    scroll->setValue(int(column.view.partTop(1)) + 5);
    column.mouse(QEvent::MouseButtonPress, QPointF(200, 40), Qt::ShiftModifier);
    column.mouse(QEvent::MouseButtonRelease, QPointF(200, 40), Qt::ShiftModifier);
    const std::optional<ReaderColumn::Place> pressed = column.view.placeAt(QPointF(200, 40));
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->part, 1u);
    EXPECT_EQ(column.view.selectedText(), column.wholeText({0, 0}, *pressed));
}

// The number of pixels of `image`'s rows [from, to) in the colour of a selection.
int highlighted(const QImage& image, const QColor& colour, int from, int to)
{
    int count = 0;
    for (int y = std::max(0, from); y < std::min(image.height(), to); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

TEST(ReaderColumn, EachPartDrawsItsShareOfTheSelection)
{
    Placed column;
    const QColor colour = column.view.palette().color(QPalette::Highlight);
    column.view.verticalScrollBar()->setValue(int(column.view.partTop(1)) - column.view.viewport()->height() / 2);
    const int seam = int(column.view.partTop(1)) - column.view.verticalScrollBar()->value();
    const auto shown = [&] { return column.view.viewport()->grab().toImage(); };
    EXPECT_EQ(highlighted(shown(), colour, 0, column.view.viewport()->height()), 0);
    // From the first part's last lines into the second's first ones.
    column.view.select({0, column.end(0) - 30}, {1, 30});
    QImage image = shown();
    EXPECT_GT(highlighted(image, colour, 0, seam), 0);
    EXPECT_GT(highlighted(image, colour, seam, image.height()), 0);
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("column-selection.png")));
    // Only in the first part.
    column.view.select({0, column.end(0) - 30}, {0, column.end(0)});
    image = shown();
    EXPECT_GT(highlighted(image, colour, 0, seam), 0);
    EXPECT_EQ(highlighted(image, colour, seam, image.height()), 0);
}

// A task box clicked in any part gives its number among the whole note's, though each part,
// read on its own, counts its boxes from its first.
TEST(ReaderColumn, AClickedTaskBoxGivesItsNumberInTheWholeNote)
{
    Column column;
    column.view.setReaderStyle(readertest::plainStyle());
    QString text;
    for (int i = 0; text.size() < 3 * ReadingParts::firstScreensUnits; ++i)
        text += note(1) + QStringLiteral("- [ ] first %1\n- [x] second %1\n\n").arg(i);
    const std::vector<qsizetype> starts = readertest::fillHere(column.view, text, 2);
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_TRUE(column.view.isWhole());
    std::vector<std::int64_t> numbers;
    for (const ReadingPiece& piece : Reading::make(text, FolderPath{}, nullptr, readertest::plainStyle().size, readertest::plainStyle().face).pieces)
        if (piece.block.list && piece.block.list->task)
            numbers.push_back(piece.block.list->task->number);
    QSignalSpy clicked(&column.view, &ReaderColumn::taskClicked);
    std::size_t tasksAbove = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        std::vector<const ReaderMark*> tasks;
        for (const ReaderMark& mark : column.view.part(k).marks)
            if (mark.list && mark.list->task)
                tasks.push_back(&mark);
        ASSERT_GT(tasks.size(), 1u);
        // The part's second box, shown near the viewport's top.
        const QRectF box = column.view.partMarks(k).taskBoxRect(*tasks[1]);
        column.view.verticalScrollBar()->setValue(int(box.top()) - 50);
        const QPointF at = box.center() - QPointF(0, column.view.verticalScrollBar()->value());
        column.view.setTasksEnabled(false);
        QTest::mouseClick(column.view.viewport(), Qt::LeftButton, {}, at.toPoint());
        EXPECT_TRUE(clicked.isEmpty()) << k;
        EXPECT_FALSE(column.view.hasSelection()) << k;
        column.view.setTasksEnabled(true);
        QTest::mouseClick(column.view.viewport(), Qt::LeftButton, {}, at.toPoint());
        ASSERT_EQ(clicked.size(), 1) << k;
        EXPECT_EQ(clicked.takeFirst().at(0).value<std::int64_t>(), numbers.at(tasksAbove + 1)) << k;
        tasksAbove += tasks.size();
    }
}

// A link in any part opens when clicked, and not when text is selected from it.
TEST(ReaderColumn, AClickedLinkOpensWhereverItsPartIs)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += note(1) + QStringLiteral("See [the site](https://example.org/%1) before planting.\n\n").arg(i);
    Placed column(text);
    ASSERT_TRUE(column.view.isWhole());
    QSignalSpy opened(&column.view, &ReaderColumn::linkClicked);
    for (std::size_t k = 0; k < column.view.partCount(); ++k) {
        // The middle of the part's first link, in the viewport scrolled to show it.
        QTextDocument& document = *column.view.part(k).document;
        const QTextCursor link = document.find(QStringLiteral("the site"));
        ASSERT_FALSE(link.isNull()) << k;
        const QString address = link.charFormat().anchorHref();
        const QTextBlock block = link.block();
        const int inBlock = (link.selectionStart() + link.selectionEnd()) / 2 - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(inBlock);
        const QPointF inPart = block.layout()->position() + QPointF(line.cursorToX(inBlock), line.y() + line.height() / 2);
        column.view.verticalScrollBar()->setValue(int(column.view.partTop(k) + inPart.y()) - 100);
        const QPoint at = (inPart + QPointF(0, column.view.partTop(k) - column.view.verticalScrollBar()->value())).toPoint();
        QTest::mouseClick(column.view.viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(opened.size(), 1) << k;
        EXPECT_EQ(opened.takeFirst().at(0).toUrl(), QUrl(address)) << k;
        EXPECT_FALSE(column.view.hasSelection());
        // Pressed on the link, let go of further on: the text between is selected instead.
        column.mouse(QEvent::MouseButtonPress, at);
        column.mouse(QEvent::MouseMove, at + QPoint(0, 60));
        column.mouse(QEvent::MouseButtonRelease, at + QPoint(0, 60));
        EXPECT_TRUE(column.view.hasSelection()) << k;
        EXPECT_TRUE(opened.isEmpty()) << k;
    }
}

}  // namespace
