/*
 * Builds a settings row whose control is a small switch tied to a login item, either the shared
 * one or one the caller supplies.
 */
#include "kit/ui/OpenAtLoginRow.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/SettingRow.h"

#include <QCoreApplication>

namespace pennwick {

namespace {

// Runs as an argument to the SettingRow constructor, before the row exists, so it may use nothing
// but its parameters.
KitSwitch* loginSwitch(const QColor& color, LoginItem& item)
{
    auto* toggle = new KitSwitch(KitSwitch::Size::small);
    toggle->setAccessibleName(QCoreApplication::translate("Kit", "Open at Login"));
    toggle->setTint(color);
    bindSwitch(toggle, item);
    return toggle;
}

}  // namespace

OpenAtLoginRow::OpenAtLoginRow(const QColor& color, QWidget* parent)
    : OpenAtLoginRow(color, LoginItem::shared(), parent)
{
}

OpenAtLoginRow::OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent)
    : SettingRow(QCoreApplication::translate("Kit", "Open at Login"), QStringLiteral("arrow.up.forward.app"),
                 loginSwitch(color, item), parent)
{
}

KitSwitch* OpenAtLoginRow::toggle() const
{
    // The cast is unchecked: it relies on control() handing back the KitSwitch given to
    // SettingRow.
    return static_cast<KitSwitch*>(control());
}

}  // namespace pennwick
