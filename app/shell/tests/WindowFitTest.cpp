// A window's size and place brought onto the screens there are, whatever their size and
// scale factor.
#include "app/shell/WindowFit.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pennwick;

namespace windowFitTest {

// A screen of so many device pixels at a scale factor, less a panel along its top, as the
// window system offers it to the program: in the program's own units.
QRect available(int width, int height, double scale, int panel = 0)
{
    // The panel's edge is rounded up and the sizes are cut down, so the result does not reach
    // under the panel or past the screen. For 1600 × 1000 at 1.5 this gives 1066 × 666.
    return QRect(0, int(std::ceil(panel / scale)), int(width / scale), int((height - panel) / scale));
}

TEST(WindowFit, AWindowIsBroughtWholeOntoItsScreen)
{
    const QRect normal(100, 60, 1024, 720);
    struct Case {
        const char* why;
        QRect window;
        QRect screen;
        // At a scale of 1.5 the window keeps its width of 1024, so its left edge moves from 100 to
        // 1066 − 1024 = 42. Its height of 720 is cut to 666, which forces the top to 0.
        QRect expected;
    } cases[] = {
        {"fits a large screen as it is", normal, available(1920, 1080, 1), normal},
        {"fits a large screen at twice the scale", normal, available(3840, 2160, 2), normal},
        {"twice the scale on a 1600 × 1000 screen", normal, available(1600, 1000, 2), QRect(0, 0, 800, 500)},
        {"one and a half times the scale", normal, available(1600, 1000, 1.5), QRect(42, 0, 1024, 666)},
        {"the offscreen platform's screen", QRect(0, 0, 1024, 720), available(800, 600, 1), QRect(0, 0, 800, 600)},
        {"a laptop's panel keeps the top", QRect(0, 0, 1024, 720), available(1366, 768, 1, 32),
         QRect(0, 32, 1024, 720)},
        {"a small screen with a panel", QRect(0, 0, 1024, 720), available(1024, 600, 1, 24), QRect(0, 24, 1024, 576)},
        {"left of the screen", QRect(-600, 40, 800, 500), available(1920, 1080, 1), QRect(0, 40, 800, 500)},
        {"past its lower right corner", QRect(1800, 1000, 800, 500), available(1920, 1080, 1),
         QRect(1120, 580, 800, 500)},
        {"exactly the screen", QRect(0, 0, 800, 600), available(800, 600, 1), QRect(0, 0, 800, 600)},
        {"a screen right of the first", QRect(1700, 100, 2000, 1200), QRect(1600, 0, 1280, 1024),
         QRect(1600, 0, 1280, 1024)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFit::fitted(c.window, c.screen), c.expected) << c.why;
        // Checked apart from the expected value, so a wrong number in the table cannot hide a
        // window that hangs over the edge.
        EXPECT_TRUE(c.screen.contains(WindowFit::fitted(c.window, c.screen))) << c.why;
    }
}

TEST(WindowFit, TheScreenHoldingMostOfTheWindowTakesIt)
{
    // Side by side, meeting at x = 1600; the answer is an index into this list.
    const std::vector<QRect> two{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1920, 1080)};
    struct Case {
        const char* why;
        QRect window;
        // Where the window touches a screen, the primary is set to the other one, so falling back
        // to it would fail. A window 1000 wide at x = 1200 has 400 on the first screen and 600 on
        // the second, so it belongs to the second.
        std::size_t primary;
        std::size_t expected;
    } cases[] = {
        {"on the first", QRect(100, 100, 800, 600), 1, 0},
        {"on the second", QRect(1700, 100, 800, 600), 0, 1},
        {"mostly on the second", QRect(1200, 100, 1000, 600), 0, 1},
        {"mostly on the first", QRect(1000, 100, 1000, 600), 1, 0},
        {"on a monitor no longer there: the primary", QRect(4000, 100, 800, 600), 1, 1},
        {"above every screen: the primary", QRect(100, -900, 800, 600), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFit::screenFor(c.window, two, c.primary), c.expected) << c.why;
}

}  // namespace windowFitTest
