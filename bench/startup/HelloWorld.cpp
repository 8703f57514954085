// The floor of startup: a Qt Widgets hello world, built like the program and timed the
// same way, from the process's start until its window first painted
// (PENNWICK_EXIT_AT_FIRST_PAINT, scripts/startup-bench.sh).

#include "kit/ui/FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello, world"));
    label.setAlignment(Qt::AlignCenter);
    // As large as the program's first window: both fill the same pixels.
    label.resize(1024, 720);
    if (!qEnvironmentVariableIsEmpty("PENNWICK_EXIT_AT_FIRST_PAINT"))
        pennwick::FirstPaint::after(&label, pennwick::FirstPaint::endTimedStart);
    label.show();
    return app.exec();
}
