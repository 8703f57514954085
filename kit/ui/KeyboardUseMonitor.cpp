#include "kit/ui/KeyboardUseMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace pennwick {

namespace {

class KeyDownFilter : public QObject {
public:
    explicit KeyDownFilter(std::function<void()> onKey)
        : m_onKey(std::move(onKey))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_onKey)
            m_onKey();
        return false;
    }

private:
    std::function<void()> m_onKey;
};

}  // namespace

KeyboardUseMonitor::KeyboardUseMonitor() = default;

KeyboardUseMonitor::~KeyboardUseMonitor()
{
    stop();
}

void KeyboardUseMonitor::start(std::function<void()> onKey)
{
    if (m_token)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto filter = std::make_unique<KeyDownFilter>(std::move(onKey));
    app->installEventFilter(filter.get());
    m_token = std::move(filter);
}

void KeyboardUseMonitor::stop()
{
    if (m_token && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_token.get());
    m_token.reset();
}

}  // namespace pennwick
