/*
 * Repeats a step on a timer until the request is no longer pending or the attempts run out.
 */
#include "app/views/detail-pane/RequestLoop.h"

#include "platform/app-log/AppLog.h"

namespace pennwick {

RequestLoop::RequestLoop(std::function<bool()> pending, std::function<void()> step, QObject* parent)
    : QObject(parent), pending_(std::move(pending)), step_(std::move(step))
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &RequestLoop::ask);
}

void RequestLoop::restart()
{
    timer_.stop();
    asks_ = 0;
    step_();
    if (pending_())
        timer_.start();
}

void RequestLoop::ask()
{
    ++asks_;
    // The count is checked before the step: restart() makes the first step, ticks 1 to 9 make nine
    // more, and tick 10 only logs.
    if (asks_ >= maxAsks) {
        timer_.stop();
        AppLog::app(AppLog::Level::error, AppLog::format(u"cursor request unanswered after %{public}ld asks", {asks_}));
        return;
    }
    step_();
    if (!pending_())
        timer_.stop();
}

}  // namespace pennwick

#include "moc_RequestLoop.cpp"
