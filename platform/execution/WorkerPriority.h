#pragma once

namespace pennwick {

// Lowers the calling worker thread below the GUI thread, once per thread: searches and
// link rewrites keep every core busy, and at equal priority the scheduler lets them
// delay the window's next frame. Idle cores still run them at full speed.
void yieldToTheWindow();

}  // namespace pennwick
