#pragma once

#include <functional>
#include <memory>

class QObject;

namespace pennwick {

// Calls `onKey` for every key press the application dispatches, in any of its windows,
// and lets the key go on to its target.
class KeyboardUseMonitor {
public:
    KeyboardUseMonitor();
    // Removes the handler too: a handler left behind would call into a host that is gone.
    ~KeyboardUseMonitor();
    KeyboardUseMonitor(const KeyboardUseMonitor&) = delete;
    KeyboardUseMonitor& operator=(const KeyboardUseMonitor&) = delete;

    // Does nothing while a handler is installed: the first one stays.
    void start(std::function<void()> onKey);
    void stop();
    bool isInstalled() const { return token_ != nullptr; }

private:
    std::unique_ptr<QObject> token_;
};

}  // namespace pennwick
