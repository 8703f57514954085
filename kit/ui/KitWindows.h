#pragma once

// The kit's ready-made windows, one of each per process, made on first use, hidden when
// closed and reused: the preferences window, the window of a welcome in steps, and the
// window of a single-page welcome.

#include "kit/ui/FixedWindow.h"

namespace pennwick {

namespace PreferencesWindow {
inline constexpr int kNarrowWidth = 560;
inline constexpr int kWideWidth = 768;

// The first call's title, width and content stay for the life of the process.
void show(const QString& title, bool wide, FixedWindow::CloseAction onClose, const FixedWindow::Content& content);
QWidget* window(const QString& title, bool wide, FixedWindow::CloseAction onClose,
                const FixedWindow::Content& content);
void close();
FixedWindow& shared();
} // namespace PreferencesWindow

namespace WelcomeStepsWindow {
inline constexpr int kWidth = 560;

void show(const QString& title, FixedWindow::CloseAction onClose, const FixedWindow::Content& content);
QWidget* window(const QString& title, FixedWindow::CloseAction onClose, const FixedWindow::Content& content);
void close();
} // namespace WelcomeStepsWindow

namespace WelcomeWindow {
// A plain window as large as its content; centred again each time it comes back.
void show(const QString& title, const FixedWindow::Content& content);
void close();
QWidget* existing();
} // namespace WelcomeWindow

} // namespace pennwick
