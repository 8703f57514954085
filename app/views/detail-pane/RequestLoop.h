#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace pennwick {

// Carries an editor request out step by step: one step at once, then one every tenth of a
// second while the request is still pending, ten steps at most; a request still pending
// after that is given up with one error line in the log.
class RequestLoop : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 100;
    static constexpr int maxAsks = 10;

    RequestLoop(std::function<bool()> pending, std::function<void()> step, QObject* parent = nullptr);

    // Starts over for a new request (or the same one on a new view).
    void restart();
    void stop() { timer_.stop(); }
    bool isRunning() const { return timer_.isActive(); }

private:
    void ask();

    std::function<bool()> pending_;
    std::function<void()> step_;
    QTimer timer_;
    int asks_ = 0;
};

}  // namespace pennwick
