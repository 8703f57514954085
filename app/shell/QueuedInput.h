#pragma once

#include <functional>

class QWidget;

namespace pennwick {

// Runs `then` once every key and click the window system sent before this call has been
// delivered to the program's widgets: typing still on its way from the X server when the
// program is told to end belongs in the note that saves. On X a message the program sends
// itself through the server marks the end of what came before; elsewhere the window
// system is synced. Runs `then` anyway, a little later, if the mark never comes back (the
// server went away). `window` is a shown top-level window; `then` runs only while it lives.
void afterQueuedInput(QWidget* window, std::function<void()> then);

}  // namespace pennwick
