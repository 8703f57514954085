/*
 * Checks how a text size, a note font and a role become a pixel size, a weight and a design, and
 * how that spec becomes a QFont. The size and weight tests compare plain specs, so they need no
 * application; the tests that build a QFont make a GUI one first. Where a result would depend on
 * the faces installed, the test passes its own answer to whether a family exists.
 */
#include "app/models/browsing/FontRoles.h"

#include "testing/Monospace.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QGuiApplication>


using namespace pennwick;

namespace fontRolesTest {

TEST(FontRoles, BodySizesScaleFromThirteenAndRoundHalvesAway)
{
    struct Case {
        TextSize size;
        double body;
        double title;
        double subheadline;
        double h1;
    };
    // Against medium the factors are 0.9, 1.25 and 1.5. The halves at extraLarge settle the
    // rounding: 16.5 must give 17, where rounding to the even neighbour would give 16.
    const Case cases[] = {
        {TextSize::small, 12, 20, 10, 22},        // 11.7, 19.8, 9.9; h1 12 × 1.8 = 21.6
        {TextSize::medium, 13, 22, 11, 23},       // h1 13 × 1.8 = 23.4
        {TextSize::large, 16, 28, 14, 29},        // 16.25, 27.5, 13.75; h1 16 × 1.8 = 28.8
        {TextSize::extraLarge, 20, 33, 17, 36},   // 19.5, 33, 16.5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoleFonts::forRole(c.size, NoteFont::system, FontRole::body).pixels, c.body) << TextSizes::raw(c.size).toStdString();
        EXPECT_EQ(RoleFonts::forRole(c.size, NoteFont::system, FontRole::title).pixels, c.title) << TextSizes::raw(c.size).toStdString();
        EXPECT_EQ(RoleFonts::forRole(c.size, NoteFont::system, FontRole::subheadline).pixels, c.subheadline) << TextSizes::raw(c.size).toStdString();
        // The heading grows from the body size after rounding: at small, 12 × 1.8 = 21.6 gives 22,
        // while the unrounded 11.7 would give 21.06 and so 21.
        EXPECT_EQ(RoleFonts::headingSize(0, c.size, NoteFont::system), c.h1) << TextSizes::raw(c.size).toStdString();
    }
}

TEST(FontRoles, WeightsAndDesignsByRole)
{
    struct Case {
        FontRole role;
        bool bold;
    };
    const Case cases[] = {{FontRole::title, true}, {FontRole::headline, true}, {FontRole::subheadline, false},
                          {FontRole::body, false}, {FontRole::code, false}};
    for (const Case& c : cases)
        for (NoteFont font : NoteFonts::allCases) {
            const RoleFont spec = RoleFonts::forRole(TextSize::medium, font, c.role);
            EXPECT_EQ(spec.bold, c.bold);
            EXPECT_EQ(spec.design, c.role == FontRole::code ? NoteFont::monospaced : font);
        }
}

TEST(FontRoles, HeadingFactorsByZeroBasedLevel)
{
    const double expected[] = {23, 21, 18, 16, 15, 13, 13, 13};  // h1 … h6, then beyond
    // Levels 6 and 7 lie past h6 and must still answer with the body size, 13.
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(RoleFonts::headingSize(level, TextSize::medium, NoteFont::serif), expected[level]) << level;
    // Level 6 is as large as body text, but bold, and never takes the code design.
    EXPECT_EQ(RoleFonts::heading(5, TextSize::large, NoteFont::rounded),
              (RoleFont{RoleFonts::forRole(TextSize::large, NoteFont::rounded, FontRole::body).pixels, true,
                        NoteFont::rounded}));
}

TEST(FontRoles, RoundedFallsBackToTheSystemFontWhenNoRoundedFaceIsInstalled)
{
    pennwick::testing::application<QGuiApplication>();
    // Says that no family is installed, so the fallback is tested alike on every machine.
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(RoleFonts::designFamily(NoteFont::rounded, none), std::nullopt);
    const RoleFont spec{16, true, NoteFont::rounded};
    const QFont fallback = RoleFonts::font(spec, none);
    const QFont plain = RoleFonts::font(RoleFont{16, true, NoteFont::system}, none);
    // The whole font is compared, not just its size and weight, so a missing rounded family may
    // leave no trace in it.
    EXPECT_EQ(fallback, plain);
    EXPECT_EQ(fallback.pixelSize(), 16);
    EXPECT_EQ(fallback.weight(), QFont::Bold);

    const auto onlyComfortaa = [](const QString& family) { return family == u"Comfortaa"; };
    EXPECT_EQ(RoleFonts::designFamily(NoteFont::rounded, onlyComfortaa), QStringLiteral("Comfortaa"));
}

TEST(FontRoles, CodeIsMonospacedWhateverTheNoteFont)
{
    pennwick::testing::application<QGuiApplication>();
    for (NoteFont font : NoteFonts::allCases) {
        const QFont code = RoleFonts::font(RoleFonts::forRole(TextSize::medium, font, FontRole::code));
        EXPECT_TRUE(pennwick::testing::drawsMonospaced(code)) << NoteFonts::raw(font).toStdString();
        EXPECT_EQ(code.pixelSize(), 13);
    }
}

TEST(FontRoles, PickerLabels)
{
    EXPECT_EQ(NoteFontLabels::label(NoteFont::system), u"System");
    EXPECT_EQ(NoteFontLabels::label(NoteFont::serif), u"Serif");
    EXPECT_EQ(NoteFontLabels::label(NoteFont::monospaced), u"Monospaced");
    EXPECT_EQ(NoteFontLabels::label(NoteFont::rounded), u"Rounded");
}

}  // namespace fontRolesTest
