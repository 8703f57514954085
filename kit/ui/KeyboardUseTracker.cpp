#include "kit/ui/KeyboardUseTracker.h"

#include "kit/ui/KeyboardFocus.h"

namespace pennwick {

void KeyboardUseTracker::pageShown(bool windowActive)
{
    if (windowActive)
        m_monitor.start([this] { setKeyboardUsed(true); });
}

void KeyboardUseTracker::pageHidden()
{
    m_monitor.stop();
}

void KeyboardUseTracker::activeChanged(bool windowActive)
{
    if (windowActive) {
        setKeyboardUsed(false);
        m_monitor.start([this] { setKeyboardUsed(true); });
    } else {
        m_monitor.stop();
    }
}

void KeyboardUseTracker::setKeyboardUsed(bool used)
{
    const bool was = m_session.keyboardUsed;
    m_session.keyboardUsed = used;
    if (was != used && changed)
        changed();
}

}  // namespace pennwick
