#pragma once

// A window's first paint: what startup waits for, and where work that the first picture
// does not need begins.

#include <functional>

class QWidget;

namespace pennwick::FirstPaint {

// Calls `then` once, from the event loop, after `window` (or any widget inside it) first
// painted. When the window is gone before it ever painted, `then` is never called.
void after(QWidget* window, std::function<void()> then);

// With PENNWICK_EXIT_AT_FIRST_PAINT set, ends the process right after `window` first
// painted, before anything `after` waits for and without the work of closing: how the
// time to the first picture is measured from outside, the same way for every program that
// calls this.
void exitIfAsked(QWidget* window);

} // namespace pennwick::FirstPaint
