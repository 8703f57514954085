#pragma once

// The state a panel's header reports with its coloured dot.

#include "kit/ui/ColorScheme.h"

#include <QColor>

#include <array>

namespace pennwick {

enum class PanelStatus { working, off, attention, recording };

inline constexpr std::array kAllPanelStatuses{PanelStatus::working, PanelStatus::off, PanelStatus::attention,
                                              PanelStatus::recording};

QColor panelStatusColor(PanelStatus status, ColorScheme scheme);

} // namespace pennwick
