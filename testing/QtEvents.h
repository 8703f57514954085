#pragma once

// An application object for tests that need Qt's event loop, and ways to run it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace pennwick::testing {

inline QCoreApplication& coreApplication()
{
    if (auto* app = QCoreApplication::instance())
        return *app;
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs everything already posted, and what that posts in turn.
inline void settle()
{
    coreApplication();
    for (int i = 0; i < 100; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds or the time is up; answers `done`.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    coreApplication();
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace pennwick::testing
