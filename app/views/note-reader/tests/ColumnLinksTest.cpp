// Tab goes through a reading column's links, in every part, and on out of the column.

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
    TwoParts column;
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
    TwoParts column;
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

}  // namespace
