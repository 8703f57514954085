// Tab goes through a reading column's links, in every part, and on out of the column.

#include "app/views/note-reader/tests/ColumnStyle.h"
#include "app/views/note-reader/ReadingParts.h"
#include "app/views/note-reader/tests/ColumnTesting.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::columntest;

namespace {

QString address(int number)
{
    return QStringLiteral("https://example.org/%1").arg(number);
}

TEST(ColumnLinks, TabGoesThroughTheLinksOfBothPartsThenOutOfTheColumnAndBack)
{
    KeyedParts column;
    ASSERT_TRUE(column.view->hasFocus());
    QSignalSpy opened(column.view, &ReaderColumn::linkClicked);
    // From the caret on: the links before it are not in the way.
    column.view->select({0, 1}, {0, 1});
    std::vector<std::size_t> parts;
    for (int number = 0; number < 8; ++number) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), column.view) << number;
        EXPECT_EQ(column.view->selectedText(), QStringLiteral("the site")) << number;
        parts.push_back(column.view->caret().part);
        // Shown, and opened with Enter.
        EXPECT_TRUE(QRectF(column.view->viewport()->rect()).contains(column.shown(column.view->caret()))) << number;
        QTest::keyClick(column.view, Qt::Key_Return);
        ASSERT_EQ(opened.size(), 1) << number;
        EXPECT_EQ(opened.takeFirst().at(0).toUrl(), QUrl(address(number))) << number;
    }
    EXPECT_EQ(parts.front(), 0u);
    EXPECT_EQ(parts.back(), 1u);
    // Past the last link the focus goes on to the next widget.
    QTest::keyClick(column.view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), column.after);
    EXPECT_FALSE(column.view->hasSelection());
    // Back into the column, and back through its links from the last.
    QTest::keyClick(column.after, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), column.view);
    QTest::keyClick(column.view, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(column.view, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(column.view, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.takeFirst().at(0).toUrl(), QUrl(address(6)));
    // Enter opens nothing once the caret moved off the link.
    QTest::keyClick(column.view, Qt::Key_Right);
    QTest::keyClick(column.view, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(ColumnLinks, TheFocusedLinkIsDrawnSelectedAndOutlined)
{
    KeyedParts column;
    const QColor highlight = column.view->palette().color(QPalette::Highlight);
    column.view->select({1, 0}, {1, 0});
    QTest::keyClick(column.view, Qt::Key_Tab);
    const QPointF at = column.shown(column.view->caret());
    const QImage image = column.view->viewport()->grab().toImage();
    // The link's words on the highlight, within the outline.
    int selected = 0;
    for (int y = int(at.y()) - 6; y <= int(at.y()) + 6; ++y)
        for (int x = int(at.x()) - 60; x <= int(at.x()); ++x)
            selected += image.pixelColor(x, y) == highlight ? 1 : 0;
    EXPECT_GT(selected, 200);
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("column-focused-link.png")));
}

// A long note read in parts as the window reads it: Tab meets every link once, in order,
// whichever part it stands in, and the arrows cross each seam.
TEST(ColumnLinks, TabMeetsEveryLinkOfALongNoteReadInParts)
{
    FocusedColumn column;
    ReaderColumn* view = column.view;
    ReadingParts parts(view);
    int links = 0;
    QString text;
    while (text.size() < 3 * ReadingParts::firstScreensUnits)
        text += chapters(1).replace(QStringLiteral("org/0"), QStringLiteral("org/%1").arg(links++));
    parts.read(text, ReadingVersion{}, readertest::plainStyle());
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return parts.isWhole(); }, 60'000));
    ASSERT_GE(view->partCount(), 2u);
    int met = 0;
    std::size_t lastPart = 0;
    while (QApplication::focusWidget() == view && met <= links) {
        QTest::keyClick(view, Qt::Key_Tab);
        if (QApplication::focusWidget() != view)
            break;
        ASSERT_EQ(view->selectedText(), QStringLiteral("the site")) << met;
        QSignalSpy opened(view, &ReaderColumn::linkClicked);
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_EQ(opened.size(), 1) << met;
        EXPECT_EQ(opened.first().at(0).toUrl(), QUrl(address(met))) << met;
        lastPart = view->caret().part;
        ++met;
    }
    EXPECT_EQ(met, links);
    EXPECT_EQ(lastPart, view->partCount() - 1);
    EXPECT_EQ(QApplication::focusWidget(), column.after);
    view->setFocus();
    for (std::size_t k = 1; k < view->partCount(); ++k) {
        view->select({k, 0}, {k, 0});
        QTest::keyClick(view, Qt::Key_Left);
        EXPECT_EQ(view->caret(), (ReaderColumn::Place{k - 1, view->part(k - 1).document->characterCount() - 1})) << k;
        QTest::keyClick(view, Qt::Key_Right);
        EXPECT_EQ(view->caret(), (ReaderColumn::Place{k, 0})) << k;
        QTest::keyClick(view, Qt::Key_Up);
        EXPECT_EQ(view->caret().part, k - 1) << k;
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(view->caret().part, k) << k;
    }
}

}  // namespace
