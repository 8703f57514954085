#pragma once

#include "kit/ui/SettingRow.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace pennwick {

// A panel row with a coloured symbol and any trailing view.
class ActionRow : public SettingRow {
public:
    ActionRow(const QString& title, const QString& symbol, const QColor& color, QWidget* trailing,
              QWidget* parent = nullptr);
};

}  // namespace pennwick
