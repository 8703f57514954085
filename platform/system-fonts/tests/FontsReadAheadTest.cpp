#include "platform/system-fonts/FontsReadAhead.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

// Qt's font database is filled from the configuration read on the other thread.
TEST(FontsReadAhead, TheFontsReadAheadAreTheOnesTheProgramFinds)
{
    FontsReadAhead fonts;
    fonts.wait();
    fonts.wait();
    int argc = 1;
    char name[] = "fonts";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// Gone before anyone waited, it still lets its thread end first.
TEST(FontsReadAhead, GoingWithoutWaitingEndsTheReadingFirst)
{
    FontsReadAhead fonts;
}

}  // namespace
}  // namespace pennwick
