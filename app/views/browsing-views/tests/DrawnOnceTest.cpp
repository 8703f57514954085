#include "app/views/browsing-views/DrawnOnce.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace pennwick;

namespace drawnOnceTest {

// A surface of 300 by 200 pixels showing rows 30 high, the first and last cut at its
// edges, as a list scrolled to some place shows them.
int paintScreen(std::size_t firstKey)
{
    QImage surface(300, 200, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    int drawn = 0;
    for (int row = 0; row < 8; ++row) {
        const QRectF rect(0, -15 + 30 * row, 300, 30);
        DrawnOnce::paint(painter, rect, 1.0, firstKey + std::size_t(row), [&](QPainter& onto, const QRectF& local) {
            ++drawn;
            onto.fillRect(local, Qt::gray);
        });
    }
    return drawn;
}

TEST(DrawnOnce, ARepaintDrawsNothingNewAndAboutTwoScreensAreKept)
{
    pennwick::testing::application<QApplication>();
    const std::size_t first = 0x5eed'0000;
    const std::size_t second = 0x5eed'1000;
    const std::size_t third = 0x5eed'2000;
    EXPECT_EQ(paintScreen(first), 8);
    // The rows cut at the edges stay with the others: painting the same screen again
    // copies every row.
    EXPECT_EQ(paintScreen(first), 0);
    // The screen shown before stays too, for going back to it: a page scrolled past, the
    // rows in the order just left.
    EXPECT_EQ(paintScreen(second), 8);
    EXPECT_EQ(paintScreen(first), 0);
    EXPECT_EQ(paintScreen(second), 0);
    // A third screenful pushes the oldest out, rather than the cache growing with every
    // screen scrolled through or every state the rows were drawn in.
    EXPECT_EQ(paintScreen(third), 8);
    EXPECT_EQ(paintScreen(first), 8);
}

}  // namespace drawnOnceTest
