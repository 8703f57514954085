// The toolbar's overflow arrow, read when first drawn: never for a toolbar that fits, and
// then as the base style draws it.

#include "kit/ui/DeferredIcons.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QAction>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

QStyle* fusion() { return QStyleFactory::create(QStringLiteral("Fusion")); }

// Fusion, counting how often it is asked for the overflow arrow.
class CountingStyle final : public QProxyStyle {
public:
    explicit CountingStyle(int& asked) : QProxyStyle(fusion()), asked_(asked) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton)
            ++asked_;
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    int& asked_;
};

// The application's style while it lives: a toolbar's parts take it as they are made.
class AppStyle {
public:
    explicit AppStyle(QStyle* style) { QApplication::setStyle(style); }
    ~AppStyle() { QApplication::setStyle(fusion()); }
};

// The overflow button of a toolbar too narrow for its actions, drawn.
QImage overflowButton(Qt::LayoutDirection direction)
{
    QToolBar bar;
    bar.setLayoutDirection(direction);
    for (int i = 0; i < 12; ++i)
        bar.addAction(QStringLiteral("Action %1").arg(i));
    bar.resize(120, 40);
    bar.show();
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(extension && extension->isVisible());
    return extension ? extension->grab().toImage() : QImage();
}

TEST(DeferredIcons, AToolbarThatFitsNeverReadsItsOverflowArrow)
{
    pennwick::testing::kitTestApp();
    int asked = 0;
    AppStyle style(DeferredIcons::over(new CountingStyle(asked)));
    {
        QToolBar bar;
        bar.addAction(QStringLiteral("One"));
        bar.resize(400, 40);
        bar.show();
        bar.grab();
    }
    EXPECT_EQ(asked, 0);
    overflowButton(Qt::LeftToRight);
    EXPECT_GE(asked, 1);
}

TEST(DeferredIcons, TheOverflowArrowLooksAsTheBaseStyleDrawsIt)
{
    pennwick::testing::kitTestApp();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QImage expected;
        {
            AppStyle style(fusion());
            expected = overflowButton(direction);
        }
        ASSERT_FALSE(expected.isNull());
        AppStyle style(DeferredIcons::over(fusion()));
        EXPECT_EQ(overflowButton(direction), expected);
    }
}

// The window's icon is read when first drawn: a file written after the icon was made
// still shows, at every size and scale as the file's own icon draws it.
TEST(DeferredIcons, AnIconFromAFileIsReadWhenFirstDrawn)
{
    pennwick::testing::kitTestApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    const QIcon deferred = DeferredIcons::fromFile(path);
    EXPECT_FALSE(deferred.isNull());
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 4; y < 28; ++y)
        for (int x = 8 + y / 4; x < 24; ++x)
            picture.setPixelColor(x, y, QColor(167, 44, 94));
    ASSERT_TRUE(picture.save(path));

    const QIcon direct(path);
    for (const auto& [side, scale] : {std::pair{16, 1.0}, std::pair{32, 1.0}, std::pair{24, 2.0}}) {
        SCOPED_TRACE(side);
        const QPixmap drawn = deferred.pixmap(QSize(side, side), scale);
        EXPECT_EQ(drawn.devicePixelRatio(), direct.pixmap(QSize(side, side), scale).devicePixelRatio());
        EXPECT_EQ(drawn.toImage(), direct.pixmap(QSize(side, side), scale).toImage());
    }
    EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
}

}  // namespace
