/*
 * Turns page and window events into the keyboard flag. Key presses set it while the monitor runs,
 * activation of the window clears it, and hiding or deactivation stops the monitor but leaves the
 * flag as it was.
 */
#include "kit/ui/KeyboardUseTracker.h"

#include "kit/ui/KeyboardFocus.h"

namespace pennwick {

void KeyboardUseTracker::pageShown(bool windowActive)
{
    if (windowActive)
        monitor_.start([this] { setKeyboardUsed(true); });
}

void KeyboardUseTracker::pageHidden()
{
    monitor_.stop();
}

void KeyboardUseTracker::activeChanged(bool windowActive)
{
    if (windowActive) {
        setKeyboardUsed(false);
        monitor_.start([this] { setKeyboardUsed(true); });
    } else {
        monitor_.stop();
    }
}

void KeyboardUseTracker::setKeyboardUsed(bool used)
{
    const bool was = session_.keyboardUsed;
    session_.keyboardUsed = used;
    if (was != used && changed)
        changed();
}

}  // namespace pennwick
