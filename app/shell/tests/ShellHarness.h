#pragma once

#include "app/models/application/tests/AppModelHarness.h"
#include "testing/QtApplication.h"

#include <QApplication>

namespace pennwick::testing {

// The widgets need a QApplication, made before anything asks for the GUI one.
inline QApplication& widgetApplication()
{
    static QApplication* app = [] {
        QApplication* made = &application<QApplication>();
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
