/*
 * Pins the heading and picture measures to exact numbers.
 */
#include "core/note-session/NoteMeasures.h"
#include "testing/MarkdownPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(NoteMeasures, HeadingScalesAndSizes)
{
    struct Case { std::int64_t level; double scale; double sizeAt13; };
    // At 13 points, level 2 gives 13 * 1.6 = 20.8, rounded to 21. Levels below 1 count as 1, and
    // those above 5 keep the body size.
    const Case cases[] = {{0, 1.8, 23}, {1, 1.8, 23}, {2, 1.6, 21}, {3, 1.4, 18},
                          {4, 1.25, 16}, {5, 1.125, 15}, {6, 1.0, 13}, {7, 1.0, 13}, {100, 1.0, 13}};
    for (const auto& c : cases) {
        EXPECT_EQ(NoteMeasures::headingScale(c.level), c.scale) << c.level;
        EXPECT_EQ(NoteMeasures::headingSize(c.level, 13), c.sizeAt13) << c.level;
    }
    EXPECT_EQ(NoteMeasures::headingSize(1, 12.5), 23);  // 22.5 rounds away from zero
}

TEST(NoteMeasures, PictureRoom)
{
    // The gap of 12 counts once above a picture but twice in its room.
    EXPECT_EQ(NoteMeasures::pictureTop(100), 112);
    EXPECT_EQ(NoteMeasures::pictureRoom(200), 224);
}
