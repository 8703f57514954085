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

    bool keyboardUsed() const { return session_.keyboardUsed; }
    bool isWatching() const { return monitor_.isInstalled(); }

private:
    void setKeyboardUsed(bool used);

    BrandFocusSession session_;
    KeyboardUseMonitor monitor_;
};

}  // namespace pennwick
