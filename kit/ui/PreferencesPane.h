#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace pennwick {

// One pane of a two-column settings page as its list shows it: title, symbol, the section
// it opens and its tint.
struct PreferencesPane {
    QString id;
    QString title;
    QString symbol;
    std::optional<QString> section;
    std::optional<QColor> tint;
};

}  // namespace pennwick
