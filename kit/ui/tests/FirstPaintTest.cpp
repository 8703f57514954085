// Work that waits for a window's first picture.

#include "kit/ui/FirstPaint.h"
#include "kit/ui/tests/KitTestApp.h"
#include "testing/QtEvents.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace pennwick;

namespace {

// Both jobs are queued before the window is shown, so the first event pass has no paint to start
// them. They must then run in the order they were queued, and a later repaint must not run them
// again.
TEST(FirstPaint, WorkWaitsUntilTheWindowHasPaintedAndRunsOnce)
{
    pennwick::testing::kitTestApp();
    // A window its children cover: they are the ones painted.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Covering"), &window));
    std::vector<QString> ran;
    FirstPaint::after(&window, [&] { ran.push_back(QStringLiteral("first")); });
    FirstPaint::after(&window, [&] { ran.push_back(QStringLiteral("second")); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.empty());

    // Another window painting is not this one.
    QLabel other(QStringLiteral("Other"));
    // This window has no work of its own. It paints while the first one is still hidden, so a job
    // tied to any paint in the program, and not to its own window's, would run here.
    other.show();
    other.repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.empty());

    window.show();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second")}));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(FirstPaint, WorkWaitingForContentSkipsThePaintsBeforeIt)
{
    pennwick::testing::kitTestApp();
    QLabel window(QString{});
    bool content = false;
    std::vector<QString> ran;
    // Both jobs wait on one window, but this one also asks a condition at each paint. While that
    // is false it stays queued, and it does not hold back the unconditional job queued after it.
    FirstPaint::afterShowing(&window, [&] { return content; }, [&] { ran.push_back(QStringLiteral("content")); });
    FirstPaint::after(&window, [&] { ran.push_back(QStringLiteral("any")); });
    window.show();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !ran.empty(); }));
    // The content came after the paint: its work waits for a paint that shows it.
    content = true;
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("any")}));
    // Setting the flag caused no paint, so the job was still waiting. New text makes the label
    // repaint, and that paint finds the condition true.
    window.setText(QStringLiteral("Content"));
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran.back(), QStringLiteral("content"));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(FirstPaint, AWindowGoneBeforeItPaintedRunsNothing)
{
    pennwick::testing::kitTestApp();
    bool ran = false;
    {
        // The window dies at the end of the inner scope, before any event is processed. The flag
        // lives outside, so a job left behind would still be seen when the other window paints.
        auto window = std::make_unique<QWidget>();
        FirstPaint::after(window.get(), [&] { ran = true; });
    }
    QLabel other(QStringLiteral("Other"));
    other.show();
    other.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
