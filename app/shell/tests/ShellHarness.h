#pragma once

#include "app/models/application/tests/AppModelHarness.h"

#include <QApplication>

namespace pennwick::testing {

// The widgets need a QApplication, made before anything asks for the GUI one.
inline QApplication& widgetApplication()
{
    static int argc = 1;
    static char name[] = "pennwick-shell-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        return made;
    }();
    return *app;
}

struct WidgetsFirst {
    WidgetsFirst() { widgetApplication(); }
};

// A model over memory, in a program with widgets.
struct WindowFixture : WidgetsFirst, ModelFixture {};

}  // namespace pennwick::testing
