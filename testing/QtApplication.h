#pragma once

// One QCoreApplication for a test program whose tests need an event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace pennwick::testing {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// Runs the calling thread's event loop until `done` holds or the time is up; says which.
inline bool processEventsUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    application();
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace pennwick::testing
