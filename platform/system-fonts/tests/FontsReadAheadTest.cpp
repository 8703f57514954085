#include "platform/system-fonts/FontsReadAhead.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

// Filled on the reading thread once the application is there, the database is the one
// the application's own thread then finds, without filling it again.
TEST(FontsReadAhead, TheDatabaseFilledThereIsTheOneTheProgramFinds)
{
    FontsReadAhead fonts;
    int argc = 1;
    char name[] = "fonts";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QStringList filled;
    fonts.then([&filled] { filled = QFontDatabase::families(); });
    fonts.wait();
    EXPECT_FALSE(filled.isEmpty());
    EXPECT_EQ(QFontDatabase::families(), filled);
}

// Work given to the reading thread is done there, in the order given, and waited for.
TEST(FontsReadAhead, WorkGivenIsDoneOnTheReadingThreadInOrderAndWaitedFor)
{
    std::vector<int> done;
    std::thread::id where;
    FontsReadAhead fonts;
    fonts.then([&] {
        where = std::this_thread::get_id();
        done.push_back(1);
    });
    fonts.then([&] { done.push_back(2); });
    fonts.wait();
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

// Once waited for, the reading thread is gone: work given later is done at once, here.
TEST(FontsReadAhead, WorkGivenAfterTheWaitIsDoneAtOnceByTheCaller)
{
    FontsReadAhead fonts;
    fonts.wait();
    std::thread::id where;
    fonts.then([&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());
}

// Gone before anyone waited, it still lets its thread end first.
TEST(FontsReadAhead, GoingWithoutWaitingEndsTheReadingFirst)
{
    FontsReadAhead fonts;
}

}  // namespace
}  // namespace pennwick
