#pragma once

// The kit's model of whether the application opens at login: one shared instance that
// every "Open at Login" switch follows.

#include "kit/ui/LoginItemService.h"

#include <QLoggingCategory>
#include <QObject>

#include <memory>

namespace pennwick {

Q_DECLARE_LOGGING_CATEGORY(loginLog)

class LoginItem : public QObject {
    Q_OBJECT
public:
    explicit LoginItem(std::unique_ptr<LoginItemService> service, QObject* parent = nullptr);

    // Over this application's autostart entry; made on first use.
    static LoginItem& shared();

    bool enabled() const { return enabled_; }

    // What switches bind to: reads `enabled`; writing registers or unregisters, and
    // `enabled` then shows what the system reports, so a switch snaps back when the
    // change did not take.
    bool opensAtLogin() const { return enabled_; }
    void setOpensAtLogin(bool on);

    void refresh();

signals:
    void enabledChanged(bool enabled);

private:
    void setEnabled(bool enabled);

    std::unique_ptr<LoginItemService> service_;
    bool enabled_ = false;
};

} // namespace pennwick
