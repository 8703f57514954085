/*
 * Caches whether the login item is enabled and announces changes. Writes go to the service, whose
 * status is then read back, so the cached value comes from the service and not from the request.
 */
#include "kit/ui/LoginItem.h"
#include "kit/ui/XdgAutostartService.h"

#include <QCoreApplication>

namespace pennwick {

Q_LOGGING_CATEGORY(loginLog, "app.corvalo.login")

LoginItem::LoginItem(std::unique_ptr<LoginItemService> service, QObject* parent)
    : QObject(parent)
    , service_(std::move(service))
    , enabled_(service_->status() == LoginItemStatus::enabled)
{
}

LoginItem& LoginItem::shared()
{
    static LoginItem* item = [] {
        auto* made = new LoginItem(std::make_unique<XdgAutostartService>(XdgAutostartService::forThisApplication()));
        // Gives the shared item to the application object, which deletes it along with its other
        // children.
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *item;
}

void LoginItem::setOpensAtLogin(bool on)
{
    const std::optional<QString> failure = on ? service_->registerItem() : service_->unregisterItem();
    if (failure)
        qCCritical(loginLog, "login item change failed: %s", qUtf8Printable(*failure));
    // Runs after a failure too, since the state may differ from both the old value and the
    // requested one.
    refresh();
}

void LoginItem::refresh()
{
    setEnabled(service_->status() == LoginItemStatus::enabled);
}

void LoginItem::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
}

} // namespace pennwick

#include "moc_LoginItem.cpp"
