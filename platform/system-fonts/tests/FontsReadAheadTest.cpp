#include "platform/system-fonts/FontsReadAhead.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pennwick {
namespace {

// The application that Qt's fonts need, for the length of a test.
struct GuiApplication {
    int argc = 1;
    char name[6] = "fonts";
    char* argv[2] = {name, nullptr};
    QGuiApplication app {argc, argv};
};

// Qt's font database is filled from the configuration read on the other thread.
TEST(FontsReadAhead, TheFontsReadAheadAreTheOnesTheProgramFinds)
{
    FontsReadAhead fonts;
    fonts.wait();
    fonts.wait();
    GuiApplication app;
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// Filled on the reading thread once the application is there, the database is the one
// the application's own thread then finds, without filling it again.
TEST(FontsReadAhead, TheDatabaseFilledThereIsTheOneTheProgramFinds)
{
    FontsReadAhead fonts;
    GuiApplication app;
    QStringList filled;
    fonts.then([&filled] { filled = QFontDatabase::families(); });
    fonts.wait();
    EXPECT_FALSE(filled.isEmpty());
    EXPECT_EQ(QFontDatabase::families(), filled);
}

// What Qt keeps for the reading thread, its font cache and the fonts measured there among
// it, is let go as the thread ends: by the time the wait returns, before the application
// that the measuring needed can go.
TEST(FontsReadAhead, WaitingLetsGoOfWhatQtKeptForTheReadingThread)
{
    FontsReadAhead fonts;
    GuiApplication app;
    QPointer<QThread> reading;
    int height = 0;
    fonts.then([&] {
        reading = QThread::currentThread();
        height = QFontMetrics(QGuiApplication::font()).height();
    });
    fonts.wait();
    EXPECT_GT(height, 0);
    EXPECT_TRUE(reading.isNull());
    EXPECT_EQ(QFontMetrics(QGuiApplication::font()).height(), height);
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
