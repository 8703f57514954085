/*
 * Follows a key press from the event to the ring painted around a focused control. A monitor
 * passes presses to one handler, and a tracker watches only while its page is shown and its window
 * is active, keeping a flag that says whether the keyboard was used. The preferences page draws a
 * ring when that flag is set and the focused control has asked for one. Becoming active clears the
 * flag, so the order of show, activate and key press matters in these tests.
 */
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KeyboardUseMonitor.h"
#include "kit/ui/KeyboardUseTracker.h"
#include "kit/ui/PreferencesLayout.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace keyboardFocusTest {

// The event is delivered directly and handled before the call returns, so the target need not be
// shown or have focus. Shift alone types nothing and moves no focus.
void sendKey(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &press);
}

TEST(KeyboardUseMonitorTest, TheFirstHandlerStaysAndStopEndsIt)
{
    testing::kitTestApp();
    QWidget target;
    int first = 0, second = 0;
    KeyboardUseMonitor monitor;
    EXPECT_FALSE(monitor.isInstalled());
    // Stopping a monitor that was never started must do nothing.
    monitor.stop();
    EXPECT_FALSE(monitor.isInstalled());

    monitor.start([&] { ++first; });
    // A second start while the monitor is installed is ignored: it neither replaces the first
    // handler nor joins it.
    monitor.start([&] { ++second; });
    sendKey(&target);
    // The exact number of calls is left open. The test needs only that the first handler was
    // called and the second was not.
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, 0);

    monitor.stop();
    EXPECT_FALSE(monitor.isInstalled());
    const int before = first;
    sendKey(&target);
    EXPECT_EQ(first, before);
}

TEST(KeyboardUseMonitorTest, AMonitorLetGoOfStopsListening)
{
    testing::kitTestApp();
    QWidget target;
    int keys = 0;
    {
        // The monitor is destroyed without a stop, so its destructor has to end the listening. The
        // counter outlives it, so a late call would be seen.
        KeyboardUseMonitor monitor;
        monitor.start([&] { ++keys; });
    }
    sendKey(&target);
    EXPECT_EQ(keys, 0);
}

TEST(KeyboardUseTrackerTest, FollowsThePageAndItsWindow)
{
    testing::kitTestApp();
    QWidget target;
    KeyboardUseTracker tracker;
    int changes = 0;
    tracker.changed = [&] { ++changes; };

    // The argument says whether the window is active. A shown page in an inactive window does not
    // watch yet, and the activation that follows starts it.
    tracker.pageShown(false);
    EXPECT_FALSE(tracker.isWatching());
    tracker.activeChanged(true);
    EXPECT_TRUE(tracker.isWatching());
    EXPECT_FALSE(tracker.keyboardUsed());
    sendKey(&target);
    EXPECT_TRUE(tracker.keyboardUsed());
    EXPECT_EQ(changes, 1);

    tracker.activeChanged(false);
    EXPECT_FALSE(tracker.isWatching());
    EXPECT_TRUE(tracker.keyboardUsed()); // idle keeps the flag as it was left
    sendKey(&target);
    // The key sent while idle was not counted, and becoming active clears the flag that was still
    // set from before.
    tracker.activeChanged(true);
    EXPECT_FALSE(tracker.keyboardUsed());

    tracker.pageHidden();
    tracker.pageShown(true); // showing again does not clear the flag
    sendKey(&target);
    EXPECT_TRUE(tracker.keyboardUsed());
    // Hiding and showing the page leaves the flag set, unlike the window becoming active again.
    tracker.pageHidden();
    tracker.pageShown(true);
    EXPECT_TRUE(tracker.keyboardUsed());
    tracker.pageHidden();
}

TEST(FocusRingGeometry, FourPointsOutsideTheControl)
{
    const QRectF control(10, 20, 100, 30);
    // The ring lies 4 points out on each side: 10 - 4 = 6, 20 - 4 = 16, 100 + 8 = 108 and 30 + 8 =
    // 38. The shape changes the corners but not these bounds.
    EXPECT_EQ(focusRingPath(control, FocusRingShape::rectangle()).boundingRect(), QRectF(6, 16, 108, 38));
    EXPECT_EQ(focusRingPath(control, FocusRingShape::capsule()).boundingRect(), QRectF(6, 16, 108, 38));
    EXPECT_EQ(focusRingPath(control, FocusRingShape::rounded(8)).boundingRect(), QRectF(6, 16, 108, 38));
    // A capsule's ends are half circles of the ring's height.
    EXPECT_FALSE(focusRingPath(control, FocusRingShape::capsule()).contains(QPointF(6.5, 16.5)));
}

TEST(FocusRingGeometry, OutsideAHostTheKeyboardIsNeverInUse)
{
    testing::kitTestApp();
    QWidget outside;
    EXPECT_FALSE(keyboardUsed(&outside));
}

// Builds a page with two controls that ask for a ring and one that does not, and a second window
// to take activation away. The layout makes the controls children of the content, so these
// pointers are borrowed and must not be deleted.
class FocusRingPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::kitTestApp();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        field = new QLineEdit;
        button = new QPushButton("Apply");
        plain = new QPushButton("No ring");
        setFocusRing(field, FocusRingShape::rounded(6));
        setFocusRing(button, FocusRingShape::capsule());
        column->addWidget(field);
        column->addWidget(button);
        column->addWidget(plain);
        page = std::make_unique<PreferencesLayout>(
            CorvaloBrand{"Pennwick", Qt::red, CorvaloBrand::Connection::offline, {}, {}}, "Preferences", content);
        other = std::make_unique<QWidget>();
        other->resize(100, 100);
    }

    void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // A failed assertion here leaves only this helper. The test that called it goes on, though
        // it is marked as failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    std::unique_ptr<PreferencesLayout> page;
    std::unique_ptr<QWidget> other;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
    QPushButton* plain = nullptr;
};

TEST_F(FocusRingPage, NoRingUntilAKeyIsPressedInTheActiveWindow)
{
    activate(page.get());
    field->setFocus();
    EXPECT_FALSE(page->keyboardUsed());
    EXPECT_TRUE(page->focusRingBounds().isEmpty());

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(page->keyboardUsed());
    EXPECT_TRUE(keyboardUsed(button));
    ASSERT_TRUE(button->hasFocus()); // the first Tab moves focus and turns rings on
    // The ring is given in the page's coordinates, so the button's corner is mapped to the page
    // before the 4 points are added.
    const QRectF control(button->mapTo(page.get(), QPoint(0, 0)), QSizeF(button->size()));
    EXPECT_EQ(page->focusRingBounds(), control.adjusted(-4, -4, 4, 4));

    // A control that did not ask for a ring gets none.
    plain->setFocus();
    EXPECT_TRUE(page->focusRingBounds().isEmpty());

    // The mouse does not turn the rings off.
    QTest::mouseClick(field, Qt::LeftButton);
    // Focus is set by hand, so the check does not depend on what the click did to it.
    field->setFocus();
    EXPECT_TRUE(page->keyboardUsed());
    EXPECT_FALSE(page->focusRingBounds().isEmpty());
}

TEST_F(FocusRingPage, ReactivationClearsTheRings)
{
    activate(page.get());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(page->keyboardUsed());

    activate(other.get());
    EXPECT_FALSE(page->isWatchingKeys());
    // The page stopped watching when its window lost activation. Coming back then clears the flag
    // that the first key had set.
    QTest::keyClick(other.get(), Qt::Key_B); // keys elsewhere do not count
    activate(page.get());
    EXPECT_TRUE(page->isWatchingKeys());
    EXPECT_FALSE(page->keyboardUsed());
    EXPECT_TRUE(page->focusRingBounds().isEmpty());
}

TEST_F(FocusRingPage, TheRingIsPaintedWithoutMovingTheControl)
{
    activate(page.get());
    // The button has focus before the first picture is taken, so its own focus look is in both
    // pictures and the ring is what differs.
    button->setFocus();
    const QRect before = button->geometry();
    const QImage plainShot = page->grab().toImage();
    QTest::keyClick(button, Qt::Key_Shift);
    const QImage ringShot = page->grab().toImage();
    const QRectF ring = page->focusRingBounds();
    ASSERT_FALSE(ring.isEmpty());
    EXPECT_EQ(button->geometry(), before);
    // The ring's left edge, midway down, changed; a pixel three points further out did not.
    const QPoint onRing(qFloor(ring.left()), qRound(ring.center().y()));
    // Three pixels further out lies beyond the ring, so a change there would mean that more than
    // the ring was repainted.
    const QPoint outside(onRing.x() - 3, onRing.y());
    EXPECT_NE(ringShot.pixel(onRing), plainShot.pixel(onRing));
    EXPECT_EQ(ringShot.pixel(outside), plainShot.pixel(outside));
}

// As in the preferences window, where the page lies in a scroll area: the window is
// shown first and becomes active after.
TEST_F(FocusRingPage, APageInsideAWindowFollowsThatWindowsActivation)
{
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    // The layout gives the page to the window, which deletes its children. The fixture must let go
    // of it first, or the page would be deleted twice.
    column->addWidget(page.release());
    auto* inside = static_cast<PreferencesLayout*>(column->itemAt(0)->widget());
    window->show();
    activate(window.get());
    EXPECT_TRUE(inside->isWatchingKeys());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(inside->keyboardUsed());
    EXPECT_FALSE(inside->focusRingBounds().isEmpty());

    // The page is now a child, so it has to follow the activation of the window around it and not
    // its own.
    activate(other.get());
    EXPECT_FALSE(inside->isWatchingKeys());
    activate(window.get());
    EXPECT_FALSE(inside->keyboardUsed());
}

} // namespace keyboardFocusTest
} // namespace pennwick
