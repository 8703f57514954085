#pragma once

// The one application object of a test program: made by the first call, of the richest
// kind the program links (widgets, else GUI, else an event loop alone), so that whichever
// test runs first makes the one every later test needs. It is never destroyed: work still
// queued on other threads at exit, and the pointing device the first mouse event registers
// as its child, must not find it gone.
//
//   application();                  // an event loop
//   application<QGuiApplication>(); // fonts, pictures, text documents
//   application<QApplication>();    // widgets

#if __has_include(<QApplication>)
#include <QApplication>
#elif __has_include(<QGuiApplication>)
#include <QGuiApplication>
#endif
#include <QCoreApplication>

#include <type_traits>

namespace pennwick::testing {

#if __has_include(<QApplication>)
using ProgramApplication = QApplication;
#elif __has_include(<QGuiApplication>)
using ProgramApplication = QGuiApplication;
#else
using ProgramApplication = QCoreApplication;
#endif

template <typename App = QCoreApplication>
App& application()
{
    static_assert(std::is_base_of_v<App, ProgramApplication>, "the test program does not link this kind of application");
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "pennwick-tests";
        static char* argv[] = {name, nullptr};
        static ProgramApplication* made = new ProgramApplication(argc, argv);
        (void)made;
    }
    App* fitting = qobject_cast<App*>(QCoreApplication::instance());
    if (!fitting)
        qFatal("The test program made a lesser application before one of the kind %s", App::staticMetaObject.className());
    return *fitting;
}

}  // namespace pennwick::testing
