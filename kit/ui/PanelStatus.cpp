#include "kit/ui/PanelStatus.h"

#include "kit/ui/Brand.h"

namespace pennwick {

namespace {
// The desktop's standard red, a touch lighter in dark mode like its orange.
QColor systemRed(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
}
} // namespace

QColor panelStatusColor(PanelStatus status, ColorScheme scheme)
{
    switch (status) {
    case PanelStatus::working: return PrivacyGreen::color(scheme);
    case PanelStatus::off: return BrandPalette::secondary(scheme);
    case PanelStatus::attention: return attentionColor(scheme);
    case PanelStatus::recording: return systemRed(scheme);
    }
    return BrandPalette::secondary(scheme);
}

} // namespace pennwick
