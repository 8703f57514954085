/*
 * Maps each status to a symbol name and a colour, and supplies the destructive red, as plain
 * functions without state.
 */
#include "kit/ui/ControlRows.h"

#include "kit/ui/Brand.h"

namespace pennwick {

QString statusSymbol(PreferencesStatus status)
{
    switch (status) {
    case PreferencesStatus::good: return QStringLiteral("checkmark.circle");
    case PreferencesStatus::info: return QStringLiteral("info.circle");
    case PreferencesStatus::warning: return QStringLiteral("exclamationmark.triangle");
    case PreferencesStatus::waiting: return QStringLiteral("clock");
    }
    // Reached only by a value outside the enum. With no default case, a compiler that checks
    // switches can point out a newly added status.
    return {};
}

QColor statusSymbolColor(PreferencesStatus status, ColorScheme scheme, const QColor& tint)
{
    switch (status) {
    case PreferencesStatus::good: return tint;
    case PreferencesStatus::warning: return attentionColor(scheme);
    case PreferencesStatus::info:
    case PreferencesStatus::waiting: return BrandPalette::secondary(scheme);
    }
    return BrandPalette::secondary(scheme);
}

QColor destructiveColor(ColorScheme scheme)
{
    // A pale red stands out on dark backgrounds, a deep one on light.
    return scheme == ColorScheme::dark ? QColor(255, 170, 160) : QColor(152, 34, 27);
}

}  // namespace pennwick
