// A scroll bar skips drawing only what would look the same: what the screen
// holds is compared with the bar drawn anew.

#include "kit/ui/SteadyScrollBar.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace pennwick;

namespace steadyBarTest {

// Counts the paint events that reach the object it is installed on. It watches from outside, so
// the bar under test needs no counter of its own.
class PaintCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the bar still paints while it is being counted.
        return false;
    }
};

// A window with one vertical bar, really shown, because the test reads pixels back from the
// screen.
struct ShownBar {
    // Declared first because members are built in this order, and a QWidget needs the application
    // to exist.
    QApplication& app = pennwick::testing::application<QApplication>();
    QWidget window;
    SteadyScrollBar* bar = new SteadyScrollBar(Qt::Vertical, &window);

    ShownBar(int maximum, int value)
    {
        window.resize(30, 700);
        bar->setGeometry(0, 0, 14, 700);
        bar->setPageStep(700);
        // The range goes in before the value, since setValue clamps to the range in force at that
        // moment.
        bar->setRange(0, maximum);
        bar->setValue(value);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The first window of a process is drawn once more when its screen settles.
        QTest::qWait(50);
    }
    // Copies what the screen holds over the bar's 14 by 700 area without asking the bar to paint,
    // so a wrongly skipped drawing shows up as old pixels.
    QImage onScreen() const
    {
        return window.screen()->grabWindow(window.winId(), 0, 0, bar->width(), bar->height()).toImage();
    }
    // Renders the bar afresh. QImage equality also compares formats, hence the conversion to the
    // format of a screen grab.
    QImage drawnAnew() const { return bar->grab().toImage().convertToFormat(onScreen().format()); }
};

struct Change {
    const char* what;
    int maximum;
    int value;
    int newMaximum;
    int newValue;
    bool drawn;
};

// Twenty units in 17,000,000 shift a handle on a 700-pixel bar by less than a thousandth of a
// pixel, so a paint is due only if that crosses a pixel's edge. Arriving at or leaving either end
// must paint even for a move of 10 units.
TEST(SteadyScrollBar, ADrawingIsSkippedOnlyWhenItWouldLookTheSame)
{
    const Change changes[] = {
        // The handle's top is some 194 pixels down, not near a pixel's edge.
        {"a line more in a long note", 17'000'000, 5'100'000, 17'000'020, 5'100'000, false},
        {"a line less in a long note", 17'000'000, 5'100'000, 16'999'980, 5'100'000, false},
        {"a line further down a long note", 17'000'000, 5'100'000, 17'000'000, 5'100'020, false},
        {"a line more, the handle a pixel up", 17'000'000, 5'000'000, 17'000'020, 5'000'000, true},
        {"half the note further down", 17'000'000, 5'100'000, 17'000'000, 8'500'000, true},
        {"a line more in a short note", 1'000, 0, 1'020, 0, true},
        {"rows come in below a long list at its top", 600'000, 0, 660'000, 0, false},
        {"to the very end", 17'000'000, 16'999'990, 17'000'000, 17'000'000, true},
        {"from the very start", 17'000'000, 0, 17'000'000, 10, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ShownBar shown(change.maximum, change.value);
        PaintCount paints;
        // Installed once the window has settled, so the paints of its first showing are not
        // counted.
        shown.bar->installEventFilter(&paints);
        shown.bar->setMaximum(change.newMaximum);
        shown.bar->setValue(change.newValue);
        // Updates are posted and merged, so the paint, if there is one, arrives only here.
        QApplication::processEvents();
        // Read before the next line, whose grab makes the bar paint as well.
        EXPECT_EQ(paints.count > 0, change.drawn);
        EXPECT_EQ(shown.onScreen(), shown.drawnAnew());
    }
}

}  // namespace steadyBarTest
