#include "app/models/browsing/StyleColours.h"

#include "kit/ui/ColorScheme.h"
#include "testing/QtApplication.h"

#include <QGuiApplication>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace pennwick;

namespace styleColoursTest {

// The looks a note's text takes: every declared style's, and a quote's.
std::vector<std::pair<std::string, StyleLook>> everyLook()
{
    std::vector<std::pair<std::string, StyleLook>> looks;
    for (const StyleDeclaration& d : StyleLooks::declarations)
        looks.emplace_back("style " + std::to_string(int(d.style)), d.look);
    looks.emplace_back("quote", StyleLooks::quote);
    return looks;
}

// A role added to a style's look with no colour on one surface would leave the style
// plain there: the screen's colours in both schemes, and paper's.
TEST(StyleColours, EveryStyleShowsItsInkAndFillOnEverySurface)
{
    pennwick::testing::application<QGuiApplication>();
    const std::pair<const char*, StyleColours> surfaces[] = {
        {"screen, light", StyleColours::screen(kitPalette(ColorScheme::light))},
        {"screen, dark", StyleColours::screen(kitPalette(ColorScheme::dark))},
        {"paper", StyleColours::paper()},
    };
    for (const auto& [surface, colours] : surfaces) {
        const QColor text = colours.ink(InkRole::text);
        ASSERT_TRUE(text.isValid()) << surface;
        for (const auto& [name, look] : everyLook()) {
            SCOPED_TRACE(std::string(surface) + ", " + name);
            QTextCharFormat format;
            format.setForeground(text);
            colours.apply(format, look);
            if (look.ink == InkRole::text) {
                EXPECT_EQ(format.foreground().color(), text);
            } else {
                // An ink of its own, or where the surface has none for the role, a line under it.
                EXPECT_TRUE(format.foreground().color() != text || format.fontUnderline());
            }
            if (look.fill == FillRole::none) {
                EXPECT_FALSE(format.hasProperty(QTextFormat::BackgroundBrush));
            } else {
                EXPECT_TRUE(format.background().color().isValid());
                EXPECT_NE(format.background().color(), colours.fill(FillRole::none));
            }
        }
    }
}

}  // namespace styleColoursTest
