/*
 * Watches key presses through an event filter on the application object, which sees events before
 * their targets do. The installed filter is also the record that a handler is active, so a second
 * start keeps the first callback until a stop.
 */
#include "kit/ui/KeyboardUseMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace pennwick {

namespace {

class KeyDownFilter : public QObject {
public:
    explicit KeyDownFilter(std::function<void()> onKey)
        : onKey_(std::move(onKey))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && onKey_)
            onKey_();
        return false;
    }

private:
    std::function<void()> onKey_;
};

}  // namespace

KeyboardUseMonitor::KeyboardUseMonitor() = default;

KeyboardUseMonitor::~KeyboardUseMonitor()
{
    stop();
}

void KeyboardUseMonitor::start(std::function<void()> onKey)
{
    if (token_)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto filter = std::make_unique<KeyDownFilter>(std::move(onKey));
    app->installEventFilter(filter.get());
    token_ = std::move(filter);
}

void KeyboardUseMonitor::stop()
{
    // At shutdown the application object may already be gone; then there is just the filter to
    // free.
    if (token_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(token_.get());
    token_.reset();
}

}  // namespace pennwick
