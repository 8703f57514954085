#pragma once

#include <QApplication>

namespace pennwick::testing {

// One widgets application for the whole test program.
inline QApplication& widgetsApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace pennwick::testing
