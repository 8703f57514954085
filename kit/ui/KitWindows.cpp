/*
 * Keeps one window for each purpose in a function-level static, created on first use. The
 * preferences and stepped welcome windows pass their calls on to a FixedWindow with a width chosen
 * here, while the single-page welcome builds and places a plain widget itself.
 */
#include "kit/ui/KitWindows.h"

#include <QVBoxLayout>

namespace pennwick {

namespace PreferencesWindow {

FixedWindow& shared()
{
    static FixedWindow* window = new FixedWindow(true, true, true);
    return *window;
}

void show(const QString& title, bool wide, FixedWindow::CloseAction onClose, const FixedWindow::Content& content)
{
    shared().show(title, std::move(onClose), content, wide ? kWideWidth : kNarrowWidth);
}

QWidget* window(const QString& title, bool wide, FixedWindow::CloseAction onClose,
                const FixedWindow::Content& content)
{
    return shared().window(title, std::move(onClose), content, wide ? kWideWidth : kNarrowWidth);
}

void close()
{
    shared().close();
}

} // namespace PreferencesWindow

namespace WelcomeStepsWindow {

namespace {
FixedWindow& shared()
{
    static FixedWindow* window = new FixedWindow(true, true, false);
    return *window;
}
} // namespace

void show(const QString& title, FixedWindow::CloseAction onClose, const FixedWindow::Content& content)
{
    shared().show(title, std::move(onClose), content, kWidth);
}

QWidget* window(const QString& title, FixedWindow::CloseAction onClose, const FixedWindow::Content& content)
{
    return shared().window(title, std::move(onClose), content, kWidth);
}

void close()
{
    shared().close();
}

} // namespace WelcomeStepsWindow

namespace WelcomeWindow {

namespace {
// Hands out a reference to the pointer so that the first show can fill it in; until then it is
// null.
QWidget*& sharedWindow()
{
    static QWidget* window = nullptr;
    return window;
}
} // namespace

void show(const QString& title, const FixedWindow::Content& content)
{
    QWidget*& window = sharedWindow();
    // Title and content are used on this first pass alone; later calls bring back the same window
    // and do not run the content function.
    if (!window) {
        window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                          | Qt::CustomizeWindowHint);
        window->setWindowTitle(title);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content());
        // Ties the window to the layout's size hint, so it follows its content and the user cannot
        // resize it.
        column->setSizeConstraint(QLayout::SetFixedSize);
    }
    // A window already on screen stays where the user put it. One coming back is sized first, so
    // that it is placed with its final size.
    if (!window->isVisible()) {
        window->adjustSize();
        centerOnMouseScreen(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void close()
{
    // Closing hides the widget without deleting it, which keeps the stored pointer valid for the
    // next show.
    if (QWidget* window = sharedWindow())
        window->close();
}

QWidget* existing()
{
    return sharedWindow();
}

} // namespace WelcomeWindow

} // namespace pennwick
