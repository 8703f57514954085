#pragma once

#include "kit/ui/BoolBinding.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/PreferencesRow.h"

#include <optional>

#include <QString>

namespace pennwick {

class KitSwitch;

// The switch carries the title as its accessible name and the note as its hint, so
// assistive technologies meet one control instead of three pieces.
class PreferencesToggleRow : public PreferencesRow {
public:
    PreferencesToggleRow(const QString& title, const std::optional<QString>& note, BoolBinding isOn,
                         QWidget* parent = nullptr);

    KitSwitch* toggle() const;

protected:
    // For rows that bind the switch themselves.
    PreferencesToggleRow(const QString& title, const std::optional<QString>& note, QWidget* parent);
};

}  // namespace pennwick
