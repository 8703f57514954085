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

// Ends a start that is timed from outside (PENNWICK_EXIT_AT_FIRST_PAINT) at once. When the
// variable names an open descriptor, one byte written there says when the picture was made:
// the timer stops at what the user sees, not after the process is torn down, which costs
// more the more threads and memory a program has and is nothing the user waits for.
[[noreturn]] void endTimedStart();

} // namespace pennwick::FirstPaint
