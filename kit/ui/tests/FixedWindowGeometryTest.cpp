/*
 * Checks the arithmetic that sizes and places a fixed window, with plain numbers and no window
 * made. A content height is stepped and capped first, then the title bar's margin is added, the
 * frame is placed by its old top or middle, and last it is moved inside the screen. The expected
 * rectangles are exact, so a change in the order of these steps shows up as a failed row.
 */
#include "kit/ui/FixedWindowGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace pennwick {
namespace fixedWindowGeometryTest {

const QRectF kScreen(0, 0, 1440, 900);

TEST(FixedWindowGeometryTest, ContentHeightIsSteppedAndCapped)
{
    struct Case {
        double asked;
        QRectF area;
        double given;
    };
    // The step comes before the cap: 836.5 goes up to 840 and is then cut to 836, which is 900
    // minus 64. On the screen 40 high the cap would be -24, so the result is held at 1, which is
    // not a whole step.
    const Case cases[] = {
        {401, kScreen, 404},   // rounded up to the next step of 4
        {404, kScreen, 404},   // already a whole step
        {0.5, kScreen, 4},     // the smallest content still gets one step
        {2000, kScreen, 836},  // never more than the screen minus 64
        {836.5, kScreen, 836}, // rounding up does not pass the cap
        {300, QRectF(0, 0, 800, 40), 1}, // a screen too short for the reserve still gets a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(fittedContentHeight(c.asked, c.area), c.given);
    }
}

TEST(FixedWindowGeometryTest, OnlyFinitePositiveSizesAreUsable)
{
    // NaN compares false with every number, so a test for zero or less alone would let it through.
    // Each side gets its own NaN and infinity row.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF size;
        bool usable;
    };
    const Case cases[] = {
        {{560, 400}, true}, {{0, 400}, false},   {{560, 0}, false},  {{-1, 400}, false},
        {{560, nan}, false}, {{nan, 400}, false}, {{inf, 400}, false}, {{560, inf}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(isUsableContentSize(c.size), c.usable);
    }
}

TEST(FixedWindowGeometryTest, PlacesTheFrameByItsAnchorInsideTheScreen)
{
    const QMarginsF titleBar(0, 28, 0, 0);
    struct Case {
        const char* name;
        QSizeF content;
        QRectF frame;
        bool anchorsTop;
        QRectF expected;
    };
    // In the middle row the old frame's middle is 100 + 254 = 354. The new height is 200 + 28 =
    // 228, so the top lies at 354 - 114 = 240. In the narrower row the old centre is 400 + 280 =
    // 680, and half of 400 to its left gives 480.
    const Case cases[] = {
        {"top edge stays", {560, 401}, QRectF(400, 100, 560, 508), true, QRectF(400, 100, 560, 432)},
        {"middle stays", {560, 200}, QRectF(400, 100, 560, 508), false, QRectF(400, 240, 560, 228)},
        {"grows past the bottom: pushed up", {560, 600}, QRectF(400, 500, 560, 200), true,
         QRectF(400, 272, 560, 628)},
        {"too tall: capped and pushed up", {560, 2000}, QRectF(400, 100, 560, 300), true,
         QRectF(400, 36, 560, 864)},
        {"wider than the screen: as wide as it", {2000, 100}, QRectF(0, 0, 560, 200), true,
         QRectF(0, 0, 1440, 128)},
        {"narrower: centred on the old middle", {400, 100}, QRectF(400, 100, 560, 200), true,
         QRectF(480, 100, 400, 128)},
        {"off the left edge: pulled in", {560, 100}, QRectF(-300, 100, 560, 200), true, QRectF(0, 100, 560, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedWindowFit fit{kScreen, c.frame, titleBar, c.anchorsTop};
        EXPECT_EQ(fixedWindowFrame(c.content, fit), c.expected);
    }
}

TEST(FixedWindowGeometryTest, ScreensOffsetFromTheOriginKeepTheFrameOnThem)
{
    // The old frame starts left of and above this screen, so it is moved to the screen's own
    // corner at 1440, 25 and not to zero.
    const QRectF second(1440, 25, 1920, 1055);
    const FixedWindowFit fit{second, QRectF(1300, 0, 560, 400), QMarginsF(), true};
    EXPECT_EQ(fixedWindowFrame(QSizeF(560, 300), fit), QRectF(1440, 25, 560, 300));
}

TEST(FixedWindowGeometryTest, CentresInWholePixelsRoundingHalvesAway)
{
    EXPECT_EQ(centeredOrigin(QSizeF(560, 480), kScreen), QPointF(440, 210));
    EXPECT_EQ(centeredOrigin(QSizeF(561, 481), kScreen), QPointF(440, 210)); // 439.5 and 209.5 round up
    // The exact left edge is -1441 + 439.5 = -1001.5, which goes away from zero to -1002. Rounding
    // the offset before adding it would give -1001.
    EXPECT_EQ(centeredOrigin(QSizeF(561, 481), QRectF(-1441, 0, 1440, 900)), QPointF(-1002, 210));
}

} // namespace fixedWindowGeometryTest
} // namespace pennwick
