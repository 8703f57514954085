// The window itself: the brand it draws the kit's views with, and its size, place and
// pane widths kept between launches.
#include "app/shell/MainView.h"
#include "app/shell/Notebook.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/WindowPlace.h"
#include "app/shell/tests/ShellHarness.h"
#include "kit/ui/Brand.h"
#include "kit/ui/BrandBackground.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

using namespace pennwick;
using namespace pennwick::testing;

namespace pennwickWindowTest {

TEST(PennwickBrand, ColoursAreTheirEightBitComponentsExactly)
{
    const CorvaloBrand brand = pennwickBrand();
    EXPECT_EQ(brand.name, QStringLiteral("Pennwick"));
    EXPECT_EQ(brand.connection, CorvaloBrand::Connection::offline);
    const Rgb color{167.0 / 255, 44.0 / 255, 94.0 / 255};
    EXPECT_EQ(rgbOf(brand.color), color);
    ASSERT_TRUE(brand.darkAccent.has_value());
    EXPECT_EQ(rgbOf(*brand.darkAccent), (Rgb{217.0 / 255, 106.0 / 255, 150.0 / 255}));
    EXPECT_FALSE(brand.lightAccent.has_value());
    // The preferences page's gradient is computed from exactly these numbers.
    for (bool dark : {false, true})
        EXPECT_EQ(BrandBackgroundRecipe::stops(dark, rgbOf(brand.color)), BrandBackgroundRecipe::stops(dark, color));
}

// A window over the fixture's model and its settings.
struct PlacedWindow : WindowFixture {
    std::unique_ptr<PennwickWindow> make()
    {
        auto window = std::make_unique<PennwickWindow>(*model, NotebookPanes{});
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->mainView()->setRestoring(false);
        return window;
    }
    static QSplitter& panes(PennwickWindow& window) { return *window.mainView()->notebook()->panes(); }
    // Drags the sidebar's divider `by` to the right.
    static void moveSidebarDivider(QSplitter& panes, int by)
    {
        const QList<int> before = panes.sizes();
        panes.setSizes({before[0] + by, before[1], before[2] - by, before[3]});
        emit panes.splitterMoved(before[0] + by, 1);
    }
    // What the settings should keep of the panes as they are shown: in a window no wider
    // than the screen the note may be at its narrowest already, and a wider sidebar then
    // takes its width from the list.
    static QString shownWidths(QSplitter& panes)
    {
        const QList<int> sizes = panes.sizes();
        return QStringLiteral("%1,%2").arg(sizes.value(0)).arg(sizes.value(1));
    }
};

TEST(WindowPlace, TheWindowAndItsPanesComeBackAsTheyWereLeft)
{
    PlacedWindow f;
    f.openProject({});
    {
        auto window = f.make();
        window->show();
        // Within the offscreen screen (800 × 600), which a restored window is kept on.
        window->setGeometry(5, 20, 790, 560);
        PlacedWindow::panes(*window).setSizes({200, 250, 328, 578});
        ASSERT_TRUE(waitUntil([&] { return PlacedWindow::panes(*window).sizes().value(0) == 200; }));
        window->close();
    }
    EXPECT_TRUE(f.defaults.data(WindowPlace::geometryKey).has_value());
    EXPECT_EQ(f.defaults.string(WindowPlace::paneWidthsKey), QStringLiteral("200,250"));

    auto again = f.make();
    again->show();
    ASSERT_TRUE(waitUntil([&] { return again->isVisible(); }));
    EXPECT_EQ(again->geometry(), QRect(5, 20, 790, 560));
    const QList<int> sizes = PlacedWindow::panes(*again).sizes();
    ASSERT_EQ(sizes.size(), 4);
    EXPECT_EQ(sizes[0], 200);
    EXPECT_EQ(sizes[1], 250);
    // The open note takes the rest of the width.
    EXPECT_GE(sizes[2], 300);
}

TEST(WindowPlace, MovingAPaneDividerIsKeptOnceTheWindowRests)
{
    PlacedWindow f;
    f.openProject({});
    auto window = f.make();
    window->show();
    QSplitter& panes = PlacedWindow::panes(*window);
    const int sidebar = panes.sizes().value(0);
    PlacedWindow::moveSidebarDivider(panes, 40);
    EXPECT_TRUE(waitUntil([&] { return f.defaults.string(WindowPlace::paneWidthsKey) == PlacedWindow::shownWidths(panes); }));
    const QString expected = PlacedWindow::shownWidths(panes);
    EXPECT_GT(panes.sizes().value(0), sidebar);

    // The board hides the note list; its width is kept for the list's return.
    f.model->library().setLayout(NotesLayout::board);
    ASSERT_TRUE(waitUntil([&] { return panes.sizes().value(1) == 0; }));
    window->place()->keep();
    // The sidebar may take back what the note's narrowest width took from it; the list's
    // width is the one kept.
    EXPECT_EQ(f.defaults.string(WindowPlace::paneWidthsKey).value_or(QString()).section(u',', 1),
              expected.section(u',', 1));
}

TEST(WindowPlace, PanesMadeAfterLaunchGetTheWidthsKeptAndAWindowWithoutThemKeepsThem)
{
    PlacedWindow f;
    f.defaults.setString(WindowPlace::paneWidthsKey, QStringLiteral("200,250"));
    {
        // A launch that never opens a project leaves the widths as they were kept.
        auto window = f.make();
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        EXPECT_EQ(window->findChild<Notebook*>(), nullptr);  // a QObject of its own class
        window->close();
    }
    EXPECT_EQ(f.defaults.string(WindowPlace::paneWidthsKey), QStringLiteral("200,250"));

    auto window = f.make();
    window->show();
    f.openProject({});
    ASSERT_TRUE(waitUntil([&] { return PlacedWindow::panes(*window).sizes().value(0) == 200; }));
    EXPECT_EQ(PlacedWindow::panes(*window).sizes().value(1), 250);
    // Moving a divider of the panes made late is kept too.
    PlacedWindow::moveSidebarDivider(PlacedWindow::panes(*window), 30);
    EXPECT_TRUE(waitUntil([&] {
        return f.defaults.string(WindowPlace::paneWidthsKey) == PlacedWindow::shownWidths(PlacedWindow::panes(*window));
    }));
    EXPECT_NE(f.defaults.string(WindowPlace::paneWidthsKey), QStringLiteral("200,250"));
}

TEST(WindowPlace, UnreadableWidthsLeaveTheDefaultPanes)
{
    // The default panes, in a window that was never placed: no wider than the screen (the
    // offscreen platform's is 800 px, narrower than the default window).
    QList<int> defaults;
    {
        PlacedWindow f;
        f.openProject({});
        auto window = f.make();
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        defaults = PlacedWindow::panes(*window).sizes();
        EXPECT_LE(window->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        EXPECT_GT(defaults.value(0), 0);
        EXPECT_LE(defaults.value(0), 220) << "the sidebar's default width in a default window";
    }
    for (const char* widths : {"", "abc", "260", "260,0", "-5,300", "1,2,3"}) {
        PlacedWindow f;
        f.openProject({});
        f.defaults.setString(WindowPlace::paneWidthsKey, QString::fromUtf8(widths));
        f.defaults.setData(WindowPlace::geometryKey, QByteArray("not a geometry"));
        auto window = f.make();
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        EXPECT_EQ(PlacedWindow::panes(*window).sizes(), defaults) << widths;
    }
}

// The offscreen platform's screen (800 × 600) is smaller than the window's default size:
// the window opens within it, and a geometry kept on a larger screen or off to one side is
// brought back onto it whole.
TEST(WindowPlace, TheWindowNeverOpensLargerThanTheScreenNorOffIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(screen.width(), PennwickWindow::defaultWidth);
    {
        PlacedWindow f;
        auto window = f.make();
        EXPECT_TRUE(screen.contains(QRect(screen.topLeft(), window->size())));
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        EXPECT_LE(window->width(), screen.width());
        EXPECT_LE(window->height(), screen.height());
    }
    for (const QRect kept : {QRect(40, 30, 2048, 1440), QRect(2400, 100, 700, 500), QRect(-900, -700, 700, 500)}) {
        PlacedWindow f;
        {
            auto window = f.make();
            window->show();
            window->setGeometry(kept);
            window->close();
        }
        auto again = f.make();
        again->show();
        ASSERT_TRUE(waitUntil([&] { return again->isVisible(); }));
        EXPECT_TRUE(screen.contains(again->geometry())) << "kept at " << kept.x() << "," << kept.y();
    }
}

}  // namespace pennwickWindowTest
