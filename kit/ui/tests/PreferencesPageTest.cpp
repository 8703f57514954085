/*
 * Checks the geometry, tinting and painting of a preferences page built around a fixed-size
 * content widget. Each case first calls testing::kitTestApp(), builds a PreferencesLayout or a
 * bare PreferencesHeader on the stack, shows it and lets pending events run before it measures.
 * Positions are mapped into page coordinates, so the expected sums read as margins plus widget
 * sizes. The tinting case also changes the application-wide palette, which outlives the page, and
 * ends with the light one in place.
 */
#include "kit/ui/AppIcon.h"
#include "kit/ui/PreferencesHeader.h"
#include "kit/ui/PreferencesLayout.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace pennwick {
namespace preferencesPageTest {

const CorvaloBrand kPageBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
                          std::nullopt};

// Returned without a parent. The page adopts it, as mapTo(&page) further down requires, so a
// caller must not delete it as well.
QWidget* sizedContent(int width, int height)
{
    auto* content = new QWidget;
    content->setFixedSize(width, height);
    return content;
}

TEST(PreferencesLayoutTest, ExactlyFiveHundredSixtyWideWithItsMargins)
{
    testing::kitTestApp();
    // 496 is the widest content that fits, since 560 less a margin of 32 on each side leaves 496.
    for (int contentWidth : {40, 300, 496}) {
        SCOPED_TRACE(contentWidth);
        QWidget* content = sizedContent(contentWidth, 120);
        PreferencesLayout page(kPageBrand, "Preferences", content);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
        page.adjustSize();
        // Layout work is posted as events, so the positions below are only final once these have
        // run.
        QCoreApplication::processEvents();
        EXPECT_EQ(page.width(), 560);

        const QPoint header = page.header()->mapTo(&page, QPoint(0, 0));
        EXPECT_EQ(header, QPoint(32, 48));
        EXPECT_EQ(page.header()->width(), 496);
        const QPoint contentAt = content->mapTo(&page, QPoint(0, 0));
        EXPECT_EQ(contentAt.x(), 32); // narrower content sits at the leading edge
        // The content starts one gap of 32 below the header. With a header 48 tall that is 48 + 48
        // + 32 = 128, and the page would be 128 + 120 + 32 = 280 tall.
        EXPECT_EQ(contentAt.y(), 48 + page.header()->height() + 32);
        EXPECT_EQ(page.height(), contentAt.y() + 120 + 32);
    }
}

TEST(PreferencesLayoutTest, AWideContentDoesNotWidenThePage)
{
    testing::kitTestApp();
    PreferencesLayout page(kPageBrand, "Preferences", sizedContent(496, 40));
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    // Asks for far more than 560, which the page must refuse.
    page.resize(900, page.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(page.width(), 560);
}

TEST(PreferencesHeaderTest, KeepsItsHeightWithoutTheIcon)
{
    testing::kitTestApp();
    for (bool showsIcon : {true, false}) {
        PreferencesHeader header("Preferences", showsIcon);
        header.setAttribute(Qt::WA_DontShowOnScreen);
        header.show();
        header.adjustSize();
        QCoreApplication::processEvents();
        EXPECT_GE(header.height(), 48);
        EXPECT_EQ(testing::findWidget<AppIcon>(&header) != nullptr, showsIcon);
        // With the icon the title starts at 48 + 12 = 60, and without it the title moves to the
        // leading edge while the minimum height of 48 still holds.
        if (!showsIcon)
            EXPECT_EQ(header.titleLabel()->x(), 0);
        else
            EXPECT_EQ(header.titleLabel()->x(), 48 + 12);
        EXPECT_EQ(header.titleLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(header.titleLabel()->font().pointSizeF(), 2 * QApplication::font().pointSizeF());
        EXPECT_TRUE(header.titleLabel()->font().bold());
    }
}

TEST(PreferencesChromeTest, TintsWithTheAccentOfTheScheme)
{
    testing::kitTestApp();
    PreferencesLayout page(kPageBrand, "Preferences", sizedContent(100, 20));
    EXPECT_EQ(page.palette().color(QPalette::Highlight), QColor(167, 44, 94));
    // Shown for real, without WA_DontShowOnScreen, because the window has to become active before
    // the key press below.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ASSERT_TRUE(page.isWatchingKeys());
    QTest::keyClick(&page, Qt::Key_Tab);
    ASSERT_TRUE(page.keyboardUsed());

    // Switching the appearance re-tints without restarting the keyboard tracking.
    QApplication::setPalette(kitPalette(ColorScheme::dark));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.palette().color(QPalette::Highlight), QColor(217, 106, 150));
    EXPECT_EQ(page.palette().color(QPalette::Link), QColor(217, 106, 150));
    EXPECT_EQ(page.palette().color(QPalette::Window), kitPalette(ColorScheme::dark).color(QPalette::Window));
    EXPECT_TRUE(page.keyboardUsed());
    EXPECT_TRUE(page.isWatchingKeys());

    // The way back is checked too, and it keeps the dark palette from leaking into later tests in
    // the same process.
    QApplication::setPalette(kitPalette(ColorScheme::light));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.palette().color(QPalette::Highlight), QColor(167, 44, 94));
}

TEST(PreferencesChromeTest, PaintsTheBrandGradientEdgeToEdge)
{
    testing::kitTestApp();
    PreferencesLayout page(kPageBrand, "Preferences", sizedContent(100, 20));
    setColorScheme(&page, ColorScheme::dark);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    // grab() renders the widget into a pixmap, so nothing has to be visible on a screen.
    const QImage shot = page.grab().toImage();
    // The top-leading corner carries the most brand, the bottom-trailing one the plain base.
    const QColor top = shot.pixelColor(1, 1);
    // One pixel in from the last column and row, mirroring (1, 1) at the other corner.
    const QColor bottom = shot.pixelColor(shot.width() - 2, shot.height() - 2);
    EXPECT_GT(top.red(), bottom.red());
    EXPECT_NEAR(bottom.red(), 20, 2);
    EXPECT_NEAR(bottom.green(), 20, 2);
}

} // namespace preferencesPageTest
} // namespace pennwick
