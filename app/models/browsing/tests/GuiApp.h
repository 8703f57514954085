#pragma once

#include <QGuiApplication>

namespace pennwick::testing {

// One application for the whole test program: fonts need a GUI one.
inline QGuiApplication& guiApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Runs everything already posted, and what that posts in turn.
inline void settle()
{
    guiApplication();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace pennwick::testing
