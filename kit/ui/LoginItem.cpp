#include "kit/ui/LoginItem.h"
#include "kit/ui/XdgAutostartService.h"

#include <QCoreApplication>

namespace pennwick {

Q_LOGGING_CATEGORY(loginLog, "app.corvalo.login")

LoginItem::LoginItem(std::unique_ptr<LoginItemService> service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_enabled(m_service->status() == LoginItemStatus::enabled)
{
}

LoginItem& LoginItem::shared()
{
    static LoginItem* item = [] {
        auto* made = new LoginItem(std::make_unique<XdgAutostartService>(XdgAutostartService::forThisApplication()));
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *item;
}

void LoginItem::setOpensAtLogin(bool on)
{
    const std::optional<QString> failure = on ? m_service->registerItem() : m_service->unregisterItem();
    if (failure)
        qCCritical(loginLog, "login item change failed: %s", qUtf8Printable(*failure));
    refresh();
}

void LoginItem::refresh()
{
    setEnabled(m_service->status() == LoginItemStatus::enabled);
}

void LoginItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

} // namespace pennwick

#include "moc_LoginItem.cpp"
