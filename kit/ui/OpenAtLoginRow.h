#pragma once

#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/SettingRow.h"

#include <QColor>
#include <QWidget>

namespace pennwick {

class KitSwitch;
class LoginItem;

// Follows the shared login item unless a test gives it another.
class OpenAtLoginRow : public SettingRow {
public:
    explicit OpenAtLoginRow(const QColor& color, QWidget* parent = nullptr);
    OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent = nullptr);

    KitSwitch* toggle() const;
};

}  // namespace pennwick
