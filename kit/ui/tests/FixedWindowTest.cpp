/*
 * Drives real windows through opening, measuring, closing and opening again. A size report is only
 * stored at first and the window is resized when the event loop turns, so the tests process events
 * between a report and a check of the size. Closing hides the window and runs the newest close
 * action, and the next request brings the same window back with its first title, content and
 * width. The band tests share one scrolled window and follow its scroll bar to the band's
 * visibility and opacity.
 */
#include "kit/ui/FixedWindow.h"
#include "kit/ui/KitWindows.h"
#include "kit/ui/ScrollEdgeBand.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

namespace pennwick {
namespace fixedWindowTest {

// A plain widget without a layout has no size hint, so the minimum height is what gives this
// content a size to measure.
QWidget* tallContent(int height)
{
    auto* content = new QWidget;
    content->setMinimumHeight(height);
    return content;
}

// Read from the screen at run time, because the cap depends on the machine the test runs on.
int screenHeight()
{
    return QGuiApplication::primaryScreen()->availableGeometry().height();
}

TEST(FixedWindowTest, ReportsInOnePassResizeOnceToTheLastValidSize)
{
    testing::kitTestApp();
    FixedWindow fixed(true, true, false);
    QWidget* window = fixed.window("Sizes", {}, [] { return new QWidget; }, 560);
    EXPECT_EQ(window->size(), QSize(560, 480));

    fixed.reportSize({560, 100});
    fixed.reportSize({560, 200});
    fixed.reportSize({560, 301});
    // The two unusable reports come last on purpose: they must be dropped and not replace 301 as
    // the latest size.
    fixed.reportSize({0, 400});
    fixed.reportSize({560, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(window->height(), 480); // nothing until the event loop turns
    ASSERT_TRUE(fixed.contentSize());
    // The stored size is the raw 301. Only the window's height is stepped, to 304.
    EXPECT_EQ(*fixed.contentSize(), QSizeF(560, 301));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(560, 304));
}

TEST(FixedWindowTest, ScrolledContentIsMeasuredAndCappedByTheScreen)
{
    testing::kitTestApp();
    FixedWindow fixed(true, true, true);
    QWidget* window = fixed.window("Tall", {}, [] { return tallContent(5000); }, 560);
    // Measured content gets two turns of the event loop, where a size reported directly, as in the
    // test above, needs one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 560);
    EXPECT_EQ(window->height(), std::max(screenHeight() - 64, 1));

    FixedWindow small(true, true, true);
    QWidget* smallWindow = small.window("Short", {}, [] { return tallContent(201); }, 560);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(smallWindow->height(), 204);
}

TEST(FixedWindowTest, CtrlWAndEscapeCloseAndTheSameWindowComesBack)
{
    testing::kitTestApp();
    FixedWindow fixed(true, true, false);
    int closes = 0;
    QLineEdit* field = nullptr;
    // The factory writes the field's address each time it runs. The later checks on the field hold
    // only because the window keeps its first page and does not call the factory again.
    auto content = [&field] {
        auto* page = new QWidget;
        field = new QLineEdit(page);
        return page;
    };
    fixed.show("First", [&closes] { ++closes; }, content, 560);
    // This request replaces the close action given to show, so one close counts 1 and not 2.
    QWidget* window = fixed.window("First", [&closes] { ++closes; }, content, 560);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    ASSERT_TRUE(window->isVisible());

    struct Chord {
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    // The order matters: the chords with an extra modifier must leave the window open, so the one
    // that closes it comes last.
    const Chord chords[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::ControlModifier, true},
    };
    for (const Chord& chord : chords) {
        QTest::keyClick(window, Qt::Key_W, chord.modifiers);
        EXPECT_EQ(!window->isVisible(), chord.closes);
    }
    EXPECT_EQ(closes, 1);

    // Adding 10 tells the later close actions from the first. Two of them are handed over, here
    // and in the next request, but one runs at the close: 1 + 10 = 11, where both would give 21.
    fixed.show("Second", [&closes] { closes += 10; }, [] { return new QLabel("other"); }, 700);
    EXPECT_EQ(fixed.window("Third", [&closes] { closes += 10; }, content, 800), window);
    EXPECT_EQ(window->windowTitle(), QString("First"));
    EXPECT_EQ(window->width(), 560);
    ASSERT_TRUE(window->isVisible());

    field->setFocus();
    ASSERT_EQ(window->focusWidget(), field);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()); // the first Escape ends editing
    EXPECT_NE(window->focusWidget(), field);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes, 11); // the newest close action ran
}

TEST(FixedWindowTest, ReportsFromContentThatMeasuresItself)
{
    testing::kitTestApp();
    FixedWindow fixed(true, true, false);
    QWidget* content = nullptr;
    QWidget* window = fixed.window("Steps", {}, [&content] { return content = new QWidget; }, 560);
    // The report is made on the content widget, without naming the window's owner. The height 321
    // is stepped to 324, and the content is stretched over the 3 extra points.
    reportIdealSize(content, QSizeF(560, 321));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->height(), 324);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 560, 324)); // the content fills the window
}

// A style that gives animations no time, as a desktop asked for less motion does.
class StillStyle : public QProxyStyle {
public:
    StillStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // A duration of zero is how a style tells widgets not to animate. Other hints go on to the
        // base style.
        if (hint == SH_Widget_Animation_Duration)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Opens a window with content far taller than the screen, so that its scroll bar has room to move.
// The window, bar and band pointers are borrowed and are good only while this object lives.
struct ScrolledWindow {
    FixedWindow fixed{true, true, true};
    QWidget* window = nullptr;
    QScrollBar* bar = nullptr;
    ScrollEdgeBand* band = nullptr;

    ScrolledWindow()
    {
        testing::kitTestApp();
        window = fixed.window("Band", {}, [] { return tallContent(5000); }, 560);
        // Set before show, so that the window counts as visible without appearing on the desktop.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        bar = window->findChild<QScrollArea*>()->verticalScrollBar();
        band = testing::findWidget<ScrollEdgeBand>(window);
    }
};

TEST(FixedWindowTest, ABandLiesUnderTheTitleWhileTheContentIsScrolled)
{
    ScrolledWindow w;
    ASSERT_NE(w.band, nullptr);
    EXPECT_FALSE(w.band->isVisible());
    // The band starts at a value of 2: 1 still counts as the top.
    w.bar->setValue(1);
    EXPECT_FALSE(w.band->isScrolled()) << "one point is not scrolled yet";
    EXPECT_FALSE(w.band->isVisible());

    w.bar->setValue(2);
    EXPECT_TRUE(w.band->isScrolled());
    EXPECT_TRUE(w.band->isVisible());
    EXPECT_EQ(w.band->geometry(), QRect(0, 0, w.window->width(), 28));
    EXPECT_TRUE(w.band->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w.band->focusPolicy(), Qt::NoFocus);
    EXPECT_LT(w.band->shownOpacity(), 1.0) << "it fades in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.band->shownOpacity() == 1.0; }, 2000));
    // Saves a picture of the band for a person to look at, only when the variable names a folder.
    const QString dir = qEnvironmentVariable("PENNWICK_SHOT_DIR");
    if (!dir.isEmpty())
        w.window->grab().save(dir + "/fixed-window-band.png");

    w.bar->setValue(0);
    // The scrolled state changes at once, while visibility lags behind it until the fade has
    // ended.
    EXPECT_FALSE(w.band->isScrolled());
    EXPECT_TRUE(w.band->isVisible()) << "it fades out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.band->isVisible(); }, 2000));
}

TEST(FixedWindowTest, WithoutAnimationsTheBandComesAndGoesAtOnce)
{
    ScrolledWindow w;
    ASSERT_NE(w.band, nullptr);
    StillStyle still;
    w.band->setStyle(&still);
    w.bar->setValue(40);
    EXPECT_TRUE(w.band->isVisible());
    EXPECT_EQ(w.band->shownOpacity(), 1.0);
    w.bar->setValue(0);
    EXPECT_FALSE(w.band->isVisible());
    // A widget does not own the style set on it. This one is declared after the window and so
    // destroyed before it, and the band must let go of it first.
    w.band->setStyle(nullptr);
}

TEST(PreferencesWindowTest, KeepsTheWidthOfTheFirstRequest)
{
    testing::kitTestApp();
    QWidget* first = PreferencesWindow::window("Preferences", false, {}, [] { return tallContent(300); });
    EXPECT_EQ(first->width(), 560);
    // The flag differs from the first request's, yet the window that exists is returned with its
    // width unchanged.
    QWidget* again = PreferencesWindow::window("Preferences", true, {}, [] { return tallContent(300); });
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->width(), 560);
    PreferencesWindow::close();
    EXPECT_FALSE(first->isVisible());
}

TEST(WelcomeWindowTest, CloseBeforeShowDoesNothingAndShowReusesTheWindow)
{
    testing::kitTestApp();
    // One welcome window for the whole program: none yet, or the one an earlier run of this
    // test made. Closing neither makes nor destroys it.
    QWidget* const made = WelcomeWindow::existing();
    WelcomeWindow::close();
    WelcomeStepsWindow::close();
    EXPECT_EQ(WelcomeWindow::existing(), made);
    WelcomeWindow::show("Welcome", [] { return tallContent(200); });
    QWidget* window = WelcomeWindow::existing();
    ASSERT_NE(window, nullptr);
    WelcomeWindow::close();
    // The window was closed but not destroyed, so this title and content are ignored.
    WelcomeWindow::show("Other", [] { return tallContent(10); });
    EXPECT_EQ(WelcomeWindow::existing(), window);
    EXPECT_EQ(window->windowTitle(), QString("Welcome"));
    WelcomeWindow::close();
}

} // namespace fixedWindowTest
} // namespace pennwick
