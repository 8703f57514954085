#pragma once

// Ways for a test to run the event loop of its program's application.

#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace pennwick::testing {

// Runs everything already posted, and what that posts in turn.
inline void settle()
{
    application();
    for (int i = 0; i < 100; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds or the time is up; answers `done`.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    application();
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace pennwick::testing
