#include "platform/quit-signals/SuddenExit.h"

#include <utility>

namespace pennwick {

namespace {

// exit() ends the thread that calls it before anything else: glibc destroys that thread's
// thread_local objects first, and only then runs the atexit handlers and the destructors of
// static objects, in the reverse order they were registered. An atexit handler would run
// after every static made since it was registered (the note writer's thread, the caches of
// the file calls a save makes) was already gone, while other threads still use them; a
// thread_local object's destructor runs while all of them are still there. It runs only on
// its own thread too, so an exit() called on another thread never reaches into this one's
// objects.
struct LastCall {
    std::function<void()> last;
    ~LastCall()
    {
        if (last)
            std::exchange(last, nullptr)();
    }
};

LastCall& lastCall()
{
    thread_local LastCall call;
    return call;
}

}  // namespace

SuddenExit::SuddenExit(std::function<void()> last) { lastCall().last = std::move(last); }

SuddenExit::~SuddenExit() { lastCall().last = nullptr; }

}  // namespace pennwick
