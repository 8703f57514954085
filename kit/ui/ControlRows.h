#pragma once

// What the kit's ready-made settings lines share: the statuses and their symbols, and the
// red of destructive actions.

#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QString>

namespace pennwick {

enum class PreferencesStatus { good, info, warning, waiting };

QString statusSymbol(PreferencesStatus status);
// `tint` is the page's accent, which a good status follows.
QColor statusSymbolColor(PreferencesStatus status, ColorScheme scheme, const QColor& tint);

// The red of destructive actions' labels.
QColor destructiveColor(ColorScheme scheme);

} // namespace pennwick
