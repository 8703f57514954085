#pragma once

#include <QApplication>

namespace pennwick::testing {

// One widgets application for the whole test program.
inline QApplication& widgetsApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the pointing device that the first mouse event registers is its
    // child, and Qt's globals it reaches on the way out may already be gone by then.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace pennwick::testing
