#pragma once

#include "kit/ui/LoginItemService.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pennwick {

// The freedesktop autostart entry: "<config home>/autostart/<application id>.desktop".
// Its presence is the registration; a user who switched it off in the desktop's
// settings (Hidden or X-GNOME-Autostart-enabled=false) has it not registered.
class XdgAutostartService : public LoginItemService {
public:
    XdgAutostartService(QString configHome, QString applicationId, QString displayName, QString executable);

    // For the running application: $XDG_CONFIG_HOME (or ~/.config), its desktop file
    // name (or application name) and its executable.
    static XdgAutostartService forThisApplication();

    QString entryPath() const;
    QByteArray entryContent() const;

    LoginItemStatus status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

private:
    QString configHome_;
    QString applicationId_;
    QString displayName_;
    QString executable_;
};

// One argument of a desktop entry's Exec key, quoted where it must be and with "%"
// doubled so it is never read as a field code.
QString desktopExecArgument(const QString& argument);
// A value of the desktop entry's string type: backslashes and line breaks escaped.
QString desktopStringValue(const QString& value);

} // namespace pennwick
