/*
 * Pins down the look shared by the kit: accent colours, contrast, background tints, fixed colours,
 * fonts, metrics and the handling of outside text. Most tests walk a table of inputs with expected
 * results. Colour tests compare exact values where the components are fixed, and use a small
 * tolerance where they come from mixing or from a stored alpha. Tests that build widgets or use
 * the application's font first call kitTestApp, since Qt needs the application object before any
 * widget.
 */
#include "kit/ui/Brand.h"
#include "kit/ui/BrandBackground.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/LeakSuppressions.h"
#include "testing/QtPrinters.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace pennwick {
namespace brandTest {

// The components are 167, 44 and 94 divided by 255, the same colour that the eight-bit test below
// writes as integers.
const QColor kPennwick = QColor::fromRgbF(0.6549019607843137f, 0.17254901960784313f, 0.3686274509803922f);
const QColor kPennwickDark = QColor::fromRgbF(0.8509803921568627f, 0.41568627450980394f, 0.5882352941176471f);

TEST(BrandAccent, FallsBackToTheBrandColourPerScheme)
{
    const QColor red(Qt::red), dark(Qt::darkRed), light(Qt::magenta);
    struct Case {
        std::optional<QColor> darkAccent, lightAccent;
        QColor inDark, inLight;
    };
    // All four combinations of set and missing accents. A missing accent falls back to the brand
    // colour, not to the accent of the other scheme, as the two middle rows show.
    const Case cases[] = {
        {std::nullopt, std::nullopt, red, red},
        {dark, std::nullopt, dark, red},
        {std::nullopt, light, red, light},
        {dark, light, dark, light},
    };
    for (const Case& c : cases) {
        const CorvaloBrand brand{"B", red, CorvaloBrand::Connection::offline, c.darkAccent, c.lightAccent};
        EXPECT_EQ(brand.accent(ColorScheme::dark), c.inDark);
        EXPECT_EQ(brand.accent(ColorScheme::light), c.inLight);
    }
}

TEST(BrandAccent, GoesIntoTheHighlightAndLinkRoles)
{
    // Has an accent for dark only, so the one brand covers both the accent and the fallback.
    const CorvaloBrand brand{"Pennwick", kPennwick, CorvaloBrand::Connection::offline, kPennwickDark, std::nullopt};
    QPalette palette = kitPalette(ColorScheme::dark);
    applyAccent(palette, brand, ColorScheme::dark);
    // Both groups are checked because a palette holds separate colours for each, and an accent set
    // for the active one alone would vanish when the window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(palette.color(group, QPalette::Highlight), kPennwickDark);
        EXPECT_EQ(palette.color(group, QPalette::Link), kPennwickDark);
    }
    // Applied to the same palette again: the light call must replace the dark accent, and with no
    // light accent it yields the brand colour.
    applyAccent(palette, brand, ColorScheme::light);
    EXPECT_EQ(palette.color(QPalette::Highlight), kPennwick);
}

// Contrast with white is 1.05 / (L + 0.05) and with black (L + 0.05) / 0.05, which are equal at L
// = sqrt(1.05 * 0.05) - 0.05, about 0.179. The two greys have luminances of about 0.1789 and
// 0.1873, one on each side, so a slightly wrong formula or threshold flips a row.
TEST(ContrastColor, PicksTheBetterOfBlackAndWhite)
{
    struct Case {
        QColor fill;
        QColor expected;
    };
    // Grey 0.46 in sRGB lies just below the luminance where both contrasts are equal
    // (about 0.179), grey 0.47 just above.
    const Case cases[] = {
        {Qt::white, Qt::black},
        {Qt::black, Qt::white},
        {kPennwick, Qt::white},
        {QColor::fromRgbF(1, 1, 0), Qt::black},
        {QColor::fromRgbF(0, 0, 1), Qt::white},
        {QColor::fromRgbF(0.46f, 0.46f, 0.46f), Qt::white},
        {QColor::fromRgbF(0.47f, 0.47f, 0.47f), Qt::black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contrastColor(c.fill), c.expected) << c.fill.name().toStdString();
    // A brand passed directly gives the same answer as its colour does in the table.
    EXPECT_EQ(contrastColor(CorvaloBrand{"Pennwick", kPennwick, CorvaloBrand::Connection::offline, {}, {}}),
              QColor(Qt::white));
}

// Allows for rounding in the last digits of a double, yet is far finer than one eight-bit step of
// about 0.004.
void expectRgb(const Rgb& actual, const Rgb& expected)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-12);
    EXPECT_NEAR(actual.green, expected.green, 1e-12);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-12);
}

// Each stop moves the dark base, 20/255, part of the way to the brand: by 0.2, 0.1 and 0. For red
// the first stop gives 0.0784 + 0.2 * (1 - 0.0784) = 0.2627, and for green 0.0784 * 0.8 = 0.0627.
TEST(BrandBackgroundRecipe, StopsForTheDarkSchemeAndARedBrand)
{
    const auto stops = BrandBackgroundRecipe::stops(true, {1, 0, 0});
    expectRgb(stops[0], {0.2627450980392157, 0.06274509803921569, 0.06274509803921569});
    expectRgb(stops[1], {0.17058823529411765, 0.07058823529411765, 0.07058823529411765});
    expectRgb(stops[2], {0.0784313725490196, 0.0784313725490196, 0.0784313725490196});
}

// Compared without tolerance, so each component must be the double nearest to n / 255; a value
// passed through float would differ.
TEST(BrandBackgroundRecipe, EightBitColoursGiveTheirComponentsExactly)
{
    EXPECT_EQ(rgbOf(QColor(167, 44, 94)), (Rgb{167.0 / 255, 44.0 / 255, 94.0 / 255}));
    EXPECT_EQ(rgbOf(QColor(20, 20, 20)), BrandBackgroundRecipe::darkBase);
    EXPECT_EQ(rgbOf(QColor(Qt::white)), BrandBackgroundRecipe::lightBase);
}

// Mixing a colour with itself must give it back at any strength, so all stops are equal.
TEST(BrandBackgroundRecipe, FlatWhereTheBrandMatchesTheBase)
{
    for (const Rgb& stop : BrandBackgroundRecipe::stops(false, {1, 1, 1}))
        expectRgb(stop, {1, 1, 1});
    const double grey = 20.0 / 255;
    for (const Rgb& stop : BrandBackgroundRecipe::stops(true, {grey, grey, grey}))
        expectRgb(stop, {grey, grey, grey});
    // The light tint is 0.098 exactly, not 25/255.
    expectRgb(BrandBackgroundRecipe::stops(false, {0, 0, 0})[0], {0.902, 0.902, 0.902});
}

TEST(KitColours, FixedValuesPerScheme)
{
    EXPECT_EQ(PrivacyGreen::color(ColorScheme::light), QColor::fromRgbF(0.09f, 0.44f, 0.18f));
    EXPECT_EQ(PrivacyGreen::color(ColorScheme::dark), QColor::fromRgbF(0.19f, 0.82f, 0.35f));
    EXPECT_EQ(attentionColor(ColorScheme::light), QColor(184, 80, 0));
    struct Case {
        QColor color;
        QColor rgb;
        double opacity;
    };
    const Case palette[] = {
        {BrandPalette::secondary(ColorScheme::light), Qt::black, 0.7},
        {BrandPalette::focusRing(ColorScheme::light), Qt::black, 0.55},
        {BrandPalette::faint(ColorScheme::dark), Qt::white, 0.16},
        {BrandPalette::cardFill(ColorScheme::dark), Qt::white, 0.06},
    };
    for (const Case& c : palette) {
        // QColor::rgb() reports every colour as opaque, so this compares the components alone and
        // leaves the opacity to the next line.
        EXPECT_EQ(c.color.rgb(), c.rgb.rgb());
        // QColor keeps alpha in 16 bits, so 0.7 comes back slightly off; the tolerance covers that
        // step of about 0.000015.
        EXPECT_NEAR(c.color.alphaF(), c.opacity, 1e-4);
    }
}

TEST(ColorSchemeTest, DarkWhenTheWindowIsDarkerThanItsText)
{
    EXPECT_EQ(colorSchemeOf(kitPalette(ColorScheme::light)), ColorScheme::light);
    EXPECT_EQ(colorSchemeOf(kitPalette(ColorScheme::dark)), ColorScheme::dark);
    testing::kitTestApp();
    // The inner widget has no scheme or palette of its own, so each answer below shows what it
    // takes from its parent.
    QWidget outer;
    QWidget* inner = new QWidget(&outer);
    EXPECT_EQ(colorScheme(inner), ColorScheme::light);
    setColorScheme(&outer, ColorScheme::dark);
    EXPECT_EQ(colorScheme(inner), ColorScheme::dark);
    // Clearing the scheme hands the decision back to the palette, which the next line makes dark.
    setColorScheme(&outer, std::nullopt);
    outer.setPalette(kitPalette(ColorScheme::dark));
    EXPECT_EQ(colorScheme(inner), ColorScheme::dark);
}

TEST(KitFontTest, RolesScaleTheirTextStyleOverTheBody)
{
    testing::kitTestApp();
    QFont body;
    body.setPointSizeF(13);
    struct Case {
        CorvaloFont role;
        double points;
        QFont::Weight weight;
    };
    // Expected sizes for a body of 13 points, where a role's size equals its text style's: a title
    // has 26, twice the body.
    const Case cases[] = {
        {CorvaloFont::title, 26, QFont::Bold},          {CorvaloFont::text, 17, QFont::Normal},
        {CorvaloFont::textSemibold, 17, QFont::DemiBold}, {CorvaloFont::support, 15, QFont::Normal},
        {CorvaloFont::heading, 13, QFont::Bold},        {CorvaloFont::welcomeTitle, 17, QFont::Bold},
        {CorvaloFont::detail, 12, QFont::Normal},       {CorvaloFont::keyCap, 12, QFont::DemiBold},
        {CorvaloFont::versionLine, 10, QFont::Normal},  {CorvaloFont::readout, 22, QFont::DemiBold},
    };
    for (const Case& c : cases) {
        const QFont font = kitFont(c.role, body);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points) << int(c.role);
        EXPECT_EQ(font.weight(), c.weight) << int(c.role);
    }
    // Half the body must halve the role: 6.5 * 2 = 13 for a title. The result is thus a ratio, not
    // a fixed size.
    body.setPointSizeF(6.5);
    EXPECT_DOUBLE_EQ(kitFont(CorvaloFont::title, body).pointSizeF(), 13);
    // The table above covers ten of the 14 roles; size and both ends guard the list itself.
    EXPECT_EQ(kAllFontRoles.size(), 14u);
    EXPECT_EQ(kAllFontRoles.front(), CorvaloFont::title);
    EXPECT_EQ(kAllFontRoles.back(), CorvaloFont::readout);
}

TEST(KitMetrics, EveryValueIsAMultipleOfFour)
{
    // Multiples of four are exact in a double, so the remainder can be compared with zero
    // directly.
    for (double v : CorvaloMetrics::all)
        EXPECT_EQ(std::fmod(v, 4.0), 0.0) << v;
}

TEST(PlainTextTest, OutsideTextIsShownAsWritten)
{
    testing::kitTestApp();
    // Qt reads a single ampersand in an action's text as the mark of a shortcut key and shows a
    // doubled one as itself, so each is doubled, including those already in pairs.
    EXPECT_EQ(actionText("Notes & Ideas"), QString("Notes && Ideas"));
    EXPECT_EQ(actionText("&&"), QString("&&&&"));
    // The label has no parent, so the test owns it. Plain text format keeps Qt from reading the
    // tags as markup.
    std::unique_ptr<QLabel> label(plainLabel("<b>Pennwick</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QString("<b>Pennwick</b>"));
}

} // namespace brandTest
} // namespace pennwick
