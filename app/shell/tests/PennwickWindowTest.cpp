// The window itself: the brand it draws the kit's views with.
#include "app/shell/PennwickWindow.h"
#include "app/shell/tests/ShellHarness.h"
#include "kit/ui/Brand.h"
#include "kit/ui/BrandBackground.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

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

}  // namespace pennwickWindowTest
