/*
 * Checks the chosen code font and the fallback order against the fonts installed on the machine,
 * with a GUI application set up before each font query.
 */
#include "platform/code-font/CodeFont.h"
#include "testing/Monospace.h"
#include "testing/QtApplication.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

TEST(CodeFont, TheChosenFamilyDrawsEveryLetterAlike)
{
    testing::application<QGuiApplication>();
    EXPECT_TRUE(testing::drawsMonospaced(CodeFont::font())) << CodeFont::family().toStdString();
    EXPECT_EQ(CodeFont::candidates().value(0), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST(CodeFont, AProportionalFamilyIsPassedOver)
{
    testing::application<QGuiApplication>();
    const QString proportional = QStringLiteral("DejaVu Sans");
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    // Both families must really be installed: Qt would quietly measure a substitute for a missing
    // one, and the expectations below would say nothing about these names.
    ASSERT_TRUE(QFontDatabase::hasFamily(proportional) && QFontDatabase::hasFamily(mono));
    EXPECT_FALSE(CodeFont::drawsMonospaced(proportional));
    EXPECT_EQ(CodeFont::firstMonospaced({proportional, mono}), mono);
    EXPECT_EQ(CodeFont::firstMonospaced({proportional}), proportional) << "the first stands in when none is";
}

}  // namespace
}  // namespace pennwick
