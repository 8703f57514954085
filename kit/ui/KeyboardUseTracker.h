#pragma once

#include "kit/ui/KeyboardUseMonitor.h"

#include <functional>

namespace pennwick {

struct BrandFocusSession {
    bool keyboardUsed = false;
    friend bool operator==(const BrandFocusSession&, const BrandFocusSession&) = default;
};

// The host's side: one session and one monitor, driven by the page's life in its window.
class KeyboardUseTracker {
public:
    // Called after `keyboardUsed` changed.
    std::function<void()> changed;

    void pageShown(bool windowActive);
    void pageHidden();
    void activeChanged(bool windowActive);

    bool keyboardUsed() const { return m_session.keyboardUsed; }
    bool isWatching() const { return m_monitor.isInstalled(); }

private:
    void setKeyboardUsed(bool used);

    BrandFocusSession m_session;
    KeyboardUseMonitor m_monitor;
};

}  // namespace pennwick
