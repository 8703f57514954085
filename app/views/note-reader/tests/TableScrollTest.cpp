// A table wider than the reading column scrolls to its side on its own; the column, its
// paragraphs and its other tables stay where they are.

#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ColumnText.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "kit/ui/ColorScheme.h"

#include <QAccessible>
#include <QDir>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// The tests look places up by their words and get the first match, so "one", "two", "far away",
// "paragraph between" and "another cell" must not turn up earlier in the note. Both tables have to
// be wider than a 600 wide reader, and the link must stay in the first one's last column.
const QString wideTablesNote = QStringLiteral(
    "A short paragraph before the tables.\n"
    "\n"
    "| Name | Notes | Where |\n"
    "|---|---|---|\n"
    "| one | a cell long enough to push the last column well past the right edge of the column | "
    "[far away](https://example.org/far) |\n"
    "| two | short | near |\n"
    "\n"
    "A paragraph between the tables.\n"
    "\n"
    "| A | B |\n"
    "|---|---|\n"
    "| another cell long enough to be wider than the column on its own, and then some more words | last |\n");

// The reader of that note, 600 wide.
struct WideTables : readertest::Reader {
    // Resized before settling, so that the reading waited for is one at the final width. The
    // outcome is kept in a field because a gtest ASSERT cannot be used in a constructor; each test
    // asserts it first.
    WideTables() : Reader(wideTablesNote)
    {
        reader->resize(600, 700);
        settled = settle();
    }

    ReaderColumn* view() const { return reader->view(); }
    // Bands are counted down the note: 0 is the table with the link, 1 the one after the second
    // paragraph.
    TableScrolls::Band band(std::size_t index) const { return view()->tables().wide().at(index); }
    double offset(std::size_t index) const { return view()->tables().offset(band(index).table); }

    // The first place of `text` in the column.
    ReaderColumn::Place find(const QString& text) const
    {
        // A position counts from the start of its own part's document, so it means something only
        // together with the part's index.
        for (std::size_t i = 0; i < view()->placedParts(); ++i)
            if (const QTextCursor found = view()->part(i).document->find(text); !found.isNull())
                return {i, found.selectionStart()};
        // The test is marked as failed but goes on, with a default place.
        ADD_FAILURE() << text.toStdString();
        return {};
    }
    // The middle of the character at `place` in the viewport.
    QPointF shown(ReaderColumn::Place place) const
    {
        // Halfway between the caret before the character and the caret after it, so a click there
        // cannot fall on a neighbour. Both must be on one line. The point holds for the present
        // scroll offset only: ask again after a table has moved.
        const ReaderColumn::Place next{place.part, place.position + 1};
        const QRectF from = ColumnCaret::rect(*view(), place);
        const QRectF to = ColumnCaret::rect(*view(), next);
        return view()->toViewport(QPointF((from.left() + to.left()) / 2, from.center().y()));
    }

    // One notch of a wheel is 120. The event is delivered before this returns, so the offset can
    // be read right after.
    void wheel(QPointF at, QPoint angle, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, view()->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view()->viewport(), &event);
    }
    // `buttons` are those held once the event has happened: the left one for a press or a drag,
    // none for a release.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }

    bool settled = false;
};

TEST(TableScroll, AWideTableScrollsOnItsOwnAndThePageNeverSideways)
{
    WideTables r;
    ASSERT_TRUE(r.settled);
    ReaderColumn* view = r.view();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the page has no sideways scroll range";
    ASSERT_EQ(view->tables().wide().size(), 2u);
    const ReaderColumn::Place link = r.find(QStringLiteral("far away"));
    EXPECT_GT(r.shown(link).x(), view->tables().right()) << "the last column is cut off at first";
    // What is cut off is not there to point at, in the margin beside the table.
    const QPointF margin(view->tables().right() + 10, r.shown(link).y());
    EXPECT_FALSE(ColumnCaret::textAt(*view, margin));
    // The margin point is 10 past the right edge, so 11 to its left is 1 inside the table. Unlike
    // textAt, placeAt still answers in the margin, with the place nearest to it.
    EXPECT_NEAR(view->placeAt(margin)->position, view->placeAt(margin - QPointF(11, 0))->position, 1);

    const QPointF paragraph = r.shown(r.find(QStringLiteral("paragraph between")));
    const QPointF second = r.shown(r.find(QStringLiteral("another cell")));
    // The same two viewport points are asked again after the scrolling: had the text under them
    // moved, they would give other places.
    const std::optional<ReaderColumn::Place> paragraphBefore = view->placeAt(paragraph);
    const std::optional<ReaderColumn::Place> secondBefore = view->placeAt(second);

    // Shift and the wheel over the first table, as far as it goes.
    const QPointF over(r.band(0).left + 40, r.shown(r.find(QStringLiteral("two"))).y());
    // Stops as soon as the table is at its end. The limit of 40 turns lets a table that does not
    // scroll fail the checks below instead of looping forever.
    for (int turn = 0; turn < 40 && r.offset(0) < view->tables().overflow(r.band(0).table); ++turn)
        r.wheel(over, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_GT(r.offset(0), 0);
    EXPECT_EQ(r.offset(0), view->tables().overflow(r.band(0).table));
    EXPECT_EQ(r.offset(1), 0) << "the other table stays put";
    EXPECT_EQ(view->placeAt(paragraph), paragraphBefore) << "the paragraph stays put";
    EXPECT_EQ(view->placeAt(second), secondBefore);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);

    // The last column is in view now, and its link opens where it shows.
    const QPointF far = r.shown(link);
    // The same place as at the start, which then lay right of the edge; its point is worked out
    // anew with the table scrolled.
    EXPECT_GT(far.x(), r.band(0).left);
    EXPECT_LT(far.x(), view->tables().right());
    QSignalSpy opened(view, &ReaderColumn::linkClicked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, far.toPoint());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/far")));

    // A sideways wheel or trackpad moves it back; over a paragraph it moves nothing.
    r.wheel(over, QPoint(120, 0), Qt::NoModifier);
    EXPECT_LT(r.offset(0), view->tables().overflow(r.band(0).table));
    const double now = r.offset(0);
    r.wheel(paragraph, QPoint(120, 0), Qt::NoModifier);
    EXPECT_EQ(r.offset(0), now);
    EXPECT_EQ(r.offset(1), 0);
}

TEST(TableScroll, TheCaretOrASelectionMovedIntoACutOffCellShowsIt)
{
    WideTables r;
    ASSERT_TRUE(r.settled);
    ReaderColumn* view = r.view();
    const ReaderColumn::Place row = r.find(QStringLiteral("one"));
    // A selection from a place to itself is just the caret, put in the first cell of the row.
    view->select(row, row);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_GT(r.offset(0), 0);
    // "far away" has 8 letters, so the selection runs across the cells to the end of the row.
    EXPECT_EQ(view->selectedText().right(8), QStringLiteral("far away"));
    const QRectF caret = view->toViewport(ColumnCaret::rect(*view, view->caret()));
    // One pixel is allowed for the caret's own width at the end of the text.
    EXPECT_LE(caret.right(), view->tables().right() + 1);
    EXPECT_GE(caret.left(), r.band(0).left);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(r.offset(0), 0);
    EXPECT_EQ(r.offset(1), 0);

    // Text selected by the mouse, dragged past the column's edge, scrolls the table under it.
    const QPointF start = r.shown(row);
    r.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    r.mouse(QEvent::MouseMove, QPointF(view->viewport()->width() - 2, start.y()), Qt::LeftButton);
    // No more mouse events are sent: the table has to scroll while the pointer rests near the
    // edge, which takes time.
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return r.offset(0) > 0; }, 3000));
    r.mouse(QEvent::MouseButtonRelease, QPointF(view->viewport()->width() - 2, start.y()), Qt::NoButton);
    EXPECT_TRUE(view->hasSelection());
    EXPECT_EQ(r.offset(1), 0);
}

TEST(TableScroll, DraggingATablesBarScrollsThatTable)
{
    WideTables r;
    ASSERT_TRUE(r.settled);
    ReaderColumn* view = r.view();
    const TableScrolls::Band band = r.band(1);
    const QRectF bar = view->barRect(band);
    // Taken before the press, since both moves below are measured from where the thumb was then.
    const TableScrolls::Thumb thumb = view->tables().thumb(band);
    const QPointF grip(thumb.left + 4, bar.center().y());
    r.mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    r.mouse(QEvent::MouseMove, grip + QPointF(60, 0), Qt::LeftButton);
    // The pointer holds the thumb 4 from its left end and keeps that distance: moved by 60 to left
    // + 64, it puts the thumb at left + 60.
    EXPECT_DOUBLE_EQ(r.offset(1), view->tables().offsetForThumb(band, thumb.left + 60));
    r.mouse(QEvent::MouseMove, grip + QPointF(2000, 0), Qt::LeftButton);
    // Far past the track's end, the offset stops at the overflow exactly.
    EXPECT_EQ(r.offset(1), view->tables().overflow(band.table));
    r.mouse(QEvent::MouseButtonRelease, grip + QPointF(2000, 0), Qt::NoButton);
    EXPECT_EQ(r.offset(0), 0);
    EXPECT_FALSE(view->hasSelection()) << "the bar is not text";
    // A press on its track away from the thumb brings the thumb there.
    r.mouse(QEvent::MouseButtonPress, QPointF(band.left + 2, bar.center().y()), Qt::LeftButton);
    // The table was at its end, so the thumb was at the right and this point, 2 from the left, was
    // bare track.
    r.mouse(QEvent::MouseButtonRelease, QPointF(band.left + 2, bar.center().y()), Qt::NoButton);
    EXPECT_EQ(r.offset(1), 0);
}

TEST(TableScroll, AccessibleRectanglesFollowTheTablesOffset)
{
    WideTables r;
    ASSERT_TRUE(r.settled);
    ReaderColumn* view = r.view();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
    ASSERT_NE(text, nullptr);
    // Accessibility counts characters through the whole column, so the place's part and position
    // are first turned into one offset.
    const int link = ColumnText(*view).offsetOf(r.find(QStringLiteral("far away")));
    const int paragraph = ColumnText(*view).offsetOf(r.find(QStringLiteral("paragraph between")));
    const QRect linkBefore = text->characterRect(link);
    const QRect paragraphBefore = text->characterRect(paragraph);
    ASSERT_TRUE(view->scrollTable(r.band(0).table, 150));
    // Read back rather than taken to be 150, as the table may have less than that to scroll.
    const double across = r.offset(0);
    EXPECT_GT(across, 0);
    const QRect linkAfter = text->characterRect(link);
    // Rectangles are in whole pixels while the offset may be a fraction, hence the tolerance of 1.
    // The table moves sideways only, so the top must match exactly.
    EXPECT_NEAR(linkAfter.left(), linkBefore.left() - across, 1);
    EXPECT_EQ(linkAfter.top(), linkBefore.top());
    EXPECT_EQ(text->characterRect(paragraph), paragraphBefore);
    // The way back from point to character has to count the table's offset in as well.
    EXPECT_EQ(text->offsetAtPoint(linkAfter.center()), link);
}

TEST(TableScroll, ALongUnbrokenCodeLineWrapsInTheColumn)
{
    readertest::Reader r(u"```\n"_qs + QString(300, u'x') + u"\n```\n"_qs);
    r.reader->resize(600, 500);
    ASSERT_TRUE(r.settle());
    ReaderColumn* view = r.reader->view();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->tables().wide().empty());
    const ReaderMark* code = r.mark(ReaderMark::Kind::code);
    ASSERT_NE(code, nullptr);
    // In this note the code's text is in the block before the mark's last one.
    const QTextBlock line = view->part(0).document->findBlockByNumber(code->lastBlock - 1);
    EXPECT_GT(line.layout()->lineCount(), 1);
    // More than one line is not enough: a line wrapped too late would still stick out of the
    // column.
    for (int i = 0; i < line.layout()->lineCount(); ++i)
        EXPECT_LE(line.layout()->lineAt(i).naturalTextWidth(), view->part(0).document->textWidth());
}

// With PENNWICK_SHOT_DIR set, the note is saved there in light and dark, as it first shows
// and with its first table scrolled to its end.
TEST(TableScroll, LooksInLightAndDark)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        readertest::Reader r(wideTablesNote);
        r.reader->setPalette(kitPalette(scheme));
        setColorScheme(r.reader.get(), scheme);
        r.reader->resize(600, 520);
        ASSERT_TRUE(r.settle());
        ReaderColumn* view = r.reader->view();
        ASSERT_EQ(view->tables().wide().size(), 2u);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR");
        // Without the variable no picture is written, but the checks in both schemes still run.
        if (!dir.isEmpty())
            r.reader->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(u"reader-wide-tables-"_qs + name + u".png"_qs));
        view->scrollTable(view->tables().wide().front().table, 10'000);
        if (!dir.isEmpty())
            r.reader->grab().save(
                QDir(QString::fromLocal8Bit(dir)).filePath(u"reader-wide-tables-"_qs + name + u"-scrolled.png"_qs));
    }
}

}  // namespace

namespace {

// The colour the first letter of the reading is drawn in.
QColor firstLetterColour(ReaderColumn* view)
{
    QTextCursor cursor(view->part(0).document.get());
    // A cursor's charFormat() is that of the character before it, so position 1 asks for the first
    // letter.
    cursor.setPosition(1);
    return cursor.charFormat().foreground().color();
}

// The desktop turned dark while a note is read: the reading takes the new colours, as the
// editor does, and its wide table keeps where it was scrolled.
TEST(TableScroll, ANewPaletteIsTakenByTheReadingOnScreen)
{
    WideTables r;
    ASSERT_TRUE(r.settled);
    r.view()->scrollTable(r.band(0).table, 40);
    // The offset the table really took is what must survive the new palette, whether or not it is
    // 40.
    const double scrolled = r.offset(0);
    const QColor light = firstLetterColour(r.view());
    r.reader->setPalette(kitPalette(ColorScheme::dark));
    // The constructor has already settled once, so this call waits for a reading shown after it
    // starts. The one on screen, still in the light colours, does not count.
    ASSERT_TRUE(r.settle());
    const QColor dark = firstLetterColour(r.view());
    EXPECT_NE(dark, light);
    // A different colour alone could be a wrong one: text on a dark ground must also be lighter.
    EXPECT_GT(dark.lightness(), light.lightness());
    EXPECT_EQ(r.offset(0), scrolled);
}

}  // namespace
