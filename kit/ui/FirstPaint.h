#pragma once

// A window's first paint: what startup waits for, and where work that the first picture
// does not need begins.

#include <functional>

class QWidget;

namespace pennwick::FirstPaint {

// Calls `then` once, from the event loop, after `window` (or any widget inside it) first
// painted, in the order they were asked for. When the window is gone before it ever
// painted, `then` is never called.
void after(QWidget* window, std::function<void()> then);

// The same, after the first paint of `window` during which `shows` held: a window that
// first draws an empty space while its content is on its way waits for the content.
void afterShowing(QWidget* window, std::function<bool()> shows, std::function<void()> then);

} // namespace pennwick::FirstPaint
