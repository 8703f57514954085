#pragma once

#include <functional>

namespace pennwick {

// Runs `last` when the process is ended by a call to exit() on the thread that made the
// guard, while the guard lives: a library that gives up on the program (Qt's X platform
// ends it this way when the connection to the X server breaks) and never returns to it.
// Leaving main() normally lets the guard go first, so `last` does not run then. One guard at
// a time, made on the thread that runs the program's event loop.
class SuddenExit {
public:
    explicit SuddenExit(std::function<void()> last);
    ~SuddenExit();
    SuddenExit(const SuddenExit&) = delete;
    SuddenExit& operator=(const SuddenExit&) = delete;
};

}  // namespace pennwick
