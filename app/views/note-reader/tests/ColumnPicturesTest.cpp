// A reading column's pictures, in whichever part they stand.

#include "app/views/note-reader/tests/PartsHere.h"
#include "app/views/note-reader/tests/FilledColumn.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace pennwick::columntest {

TEST(ColumnPictures, APictureInALaterPartShowsWhenScrolledToAndThePartsBelowMoveDownByItsHeight)
{
    Filled column(longNote(QStringLiteral("![](Attachments/garden.png)\n\nAfter the picture, words to select.\n\n")));
    column.cache(filled(QSize(300, 200), Qt::darkCyan), QStringLiteral("garden.png"));
    ASSERT_TRUE(column.view.isWhole());
    ASSERT_EQ(column.view.partCount(), 3u);
    const ColumnMarks::Found picture = column.mark(ReaderMark::Kind::picture);
    ASSERT_TRUE(picture.mark);
    ASSERT_EQ(picture.part, 1u);
    // Far below the screen, it is not loaded.
    EXPECT_EQ(column.pictures->look(picture.mark->id), PictureBlock::Look::pending);
    const double below = column.view.partTop(2);
    const double end = column.view.partTop(3);
    const double height = column.partHeight(1);
    const int maximum = column.view.verticalScrollBar()->maximum();
    // Selected below the picture in its part: it keeps to its words.
    QTextDocument& document = *column.view.part(1).document;
    const int words = document.find(QStringLiteral("words to select")).selectionStart();
    ASSERT_GT(words, 0);
    column.view.select({1, words}, {1, words + 15});

    column.scrollTo(picture);
    const int scrolled = column.scrolled();
    EXPECT_EQ(column.pictures->look(picture.mark->id), PictureBlock::Look::picture);
    const QTextImageFormat shown = column.pictureBlock(picture).begin().fragment().charFormat().toImageFormat();
    EXPECT_EQ(shown.width(), 300);
    EXPECT_EQ(shown.height(), 200);
    const double grown = column.partHeight(1) - height;
    EXPECT_GE(grown, 200 - ReaderMetrics::pendingPictureHeight);
    EXPECT_DOUBLE_EQ(column.view.partTop(2), below + grown);
    EXPECT_DOUBLE_EQ(column.view.partTop(3), end + grown);
    EXPECT_NEAR(column.view.verticalScrollBar()->maximum(), maximum + grown, 1);
    // What is on screen above the picture did not move.
    EXPECT_EQ(column.scrolled(), scrolled);
    EXPECT_EQ(column.view.selectedText(), QStringLiteral("words to select"));
    // The cache had it: the folder was not asked.
    EXPECT_EQ(column.port->asked, 0);
}

// A picture whose decoding answers once the reader has scrolled past it grows above the
// screen: the text on screen stays where it is.
TEST(ColumnPictures, APictureThatComesWhenScrolledPastLeavesTheTextOnScreenWhereItIs)
{
    Filled column(longNote(QStringLiteral("![](Attachments/late.png)\n\n")));
    column.port->pictures[QStringLiteral("late.png")] = filled(QSize(400, 300), Qt::darkYellow);
    const ColumnMarks::Found picture = column.mark(ReaderMark::Kind::picture);
    ASSERT_TRUE(picture.mark);
    column.scrollTo(picture);
    EXPECT_EQ(column.pictures->look(picture.mark->id), PictureBlock::Look::pending);
    column.view.verticalScrollBar()->setValue(int(column.rect(picture).bottom()) + 50);
    const double height = column.partHeight(1);
    // The block at the viewport's top, and where it starts on screen.
    const auto top = [&] {
        const std::optional<ReaderColumn::Place> place = column.view.placeAt(QPointF(0, 0));
        const QTextBlock block = column.view.part(place->part).document->findBlock(place->position);
        const double y = column.view.partTop(place->part)
            + column.view.part(place->part).document->documentLayout()->blockBoundingRect(block).top();
        return std::pair{block.text(), y - column.scrolled()};
    };
    const auto before = top();
    ASSERT_FALSE(before.first.isEmpty());

    ASSERT_TRUE(pennwick::testing::waitUntil(
        [&] { return column.pictures->look(picture.mark->id) == PictureBlock::Look::picture; }));
    EXPECT_GE(column.partHeight(1) - height, 300 - ReaderMetrics::pendingPictureHeight);
    const auto after = top();
    EXPECT_EQ(after.first, before.first);
    EXPECT_NEAR(after.second, before.second, 1);
    EXPECT_EQ(column.port->asked, 1);
    // Decoded once, for whoever shows it next.
    bool cached = false;
    for (int pixels = 512; pixels <= 4096; pixels += 512)
        cached = cached || !column.images->image(attachment(QStringLiteral("late.png")), pixels).isNull();
    EXPECT_TRUE(cached);
}

// The column read anew, at another width or for another version of the note, while a
// picture is being decoded for it: the decoding serves the new column.
TEST(ColumnPictures, ADecodingUnderWayServesTheColumnReadAnew)
{
    Filled column(longNote(QStringLiteral("![](Attachments/late.png)\n\n")));
    column.port->pictures[QStringLiteral("late.png")] = filled(QSize(400, 300), Qt::darkYellow);
    column.scrollTo(column.mark(ReaderMark::Kind::picture));
    column.fill();
    const ColumnMarks::Found picture = column.mark(ReaderMark::Kind::picture);
    ASSERT_TRUE(picture.mark);
    column.scrollTo(picture);
    ASSERT_TRUE(pennwick::testing::waitUntil(
        [&] { return column.pictures->look(picture.mark->id) == PictureBlock::Look::picture; }));
    EXPECT_EQ(column.port->asked, 1);
    EXPECT_EQ(column.pictureBlock(picture).begin().fragment().charFormat().toImageFormat().height(), 300);
}

TEST(ColumnPictures, AMissingPictureShowsItsPlaceholder)
{
    Filled column(longNote(QStringLiteral("![Broken](Attachments/missing.png)\n\n"
                                          "![Elsewhere](https://example.org/a.png)\n\n")));
    const ColumnMarks::Found broken = column.mark(ReaderMark::Kind::picture, 0);
    const ColumnMarks::Found elsewhere = column.mark(ReaderMark::Kind::picture, 1);
    ASSERT_TRUE(broken.mark && elsewhere.mark);
    ASSERT_EQ(broken.part, 1u);
    column.scrollTo(broken);
    // The box a placeholder stands in, against the column's background beside it.
    const auto boxed = [&] {
        const QRectF box = column.view.partMarks(broken.part).boxRect(*broken.mark);
        const QImage shown = column.view.viewport()->grab().toImage();
        const int y = int(box.center().y()) - column.scrolled();
        return shown.pixelColor(int(box.left()) + 3, y) != shown.pixelColor(int(box.left()) - 3, y);
    };
    EXPECT_FALSE(boxed());
    ASSERT_TRUE(pennwick::testing::waitUntil(
        [&] { return column.pictures->look(broken.mark->id) == PictureBlock::Look::placeholder; }));
    EXPECT_EQ(column.pictures->look(elsewhere.mark->id), PictureBlock::Look::placeholder);
    EXPECT_EQ(column.pictureBlock(broken).text(), QStringLiteral("Broken"));
    EXPECT_EQ(column.pictureBlock(elsewhere).text(), QStringLiteral("Elsewhere"));
    EXPECT_TRUE(boxed());
    // Only the project's picture was asked for.
    EXPECT_EQ(column.port->asked, 1);
}

TEST(ColumnPictures, ADecodedPictureFromTheCacheServesAColumnWithoutAFolder)
{
    pennwick::testing::application<QApplication>();
    auto images = std::make_shared<NoteImages>();
    for (int pixels = 512; pixels <= 4096; pixels += 512)
        images->store(filled(QSize(300, 200), Qt::darkCyan), attachment(QStringLiteral("cached.png")), pixels);
    const QString text = QStringLiteral("![](Attachments/cached.png)\n\n![](Attachments/elsewhere.png)\n\n");
    ReaderColumn view;
    view.resize(640, 400);
    view.show();
    auto* pictures = new ColumnPictures(&view, nullptr, images);
    readertest::fillHere(view, text, 1);
    ASSERT_TRUE(view.isWhole());
    const std::vector<ReaderMark>& marks = view.part(0).marks;
    EXPECT_EQ(pictures->look(marks.at(0).id), PictureBlock::Look::picture);
    // Not in the cache, and no folder to decode it: it waits.
    pennwick::testing::settle();
    EXPECT_EQ(pictures->look(marks.at(1).id), PictureBlock::Look::pending);
}

// A picture, a code block and a missing picture in a column's second part, to be looked at.
TEST(ColumnPictures, ASecondPartWithPicturesAndCode)
{
    Filled column(longNote(QStringLiteral("## The south bed\n\n"
                                          "![The south bed](Attachments/bed.png)\n\n"
                                          "```python\ndef water(bed):\n    return bed.litres * 2\n```\n\n"
                                          "![Sketch of the shed](Attachments/shed.png)\n\n"
                                          "The last line before the rest of the beds.\n\n")),
                  QSize(680, 760));
    QImage bed(1200, 600, QImage::Format_ARGB32);
    {
        QPainter p(&bed);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(120, 170, 220));
        sky.setColorAt(1, QColor(90, 150, 80));
        p.fillRect(bed.rect(), sky);
    }
    column.port->pictures[QStringLiteral("bed.png")] = bed;
    const ColumnMarks::Found picture = column.mark(ReaderMark::Kind::picture, 0);
    const ColumnMarks::Found shed = column.mark(ReaderMark::Kind::picture, 1);
    const ColumnMarks::Found code = column.mark(ReaderMark::Kind::code);
    ASSERT_TRUE(picture.mark && shed.mark && code.mark);
    ASSERT_EQ(picture.part, 1u);
    column.scrollTo(picture, 80);
    ASSERT_TRUE(pennwick::testing::waitUntil([&] {
        return column.pictures->look(picture.mark->id) == PictureBlock::Look::picture
            && column.pictures->look(shed.mark->id) == PictureBlock::Look::placeholder;
    }));
    // Shown as wide as the column's text, never wider.
    EXPECT_EQ(column.view.horizontalScrollBar()->maximum(), 0);
    const QRectF shown = column.rect(picture);
    EXPECT_LE(shown.right(), column.view.viewport()->width() - ReaderMetrics::margin + 1);
    ASSERT_TRUE(column.buttons->button(code.mark->id));
    EXPECT_TRUE(column.buttons->button(code.mark->id)->isVisible());
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        column.view.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("column-pictures.png")));
}

}  // namespace pennwick::columntest
