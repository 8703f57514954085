#pragma once

#include "kit/ui/PanelCard.h"

#include <QWidget>

namespace pennwick {

// A panel card of translucent glass, for coloured backgrounds.
class GlassCard : public PanelCard {
public:
    explicit GlassCard(int spacing, QWidget* parent = nullptr)
        : PanelCard(spacing, Fill::glass, parent)
    {
    }
};

}  // namespace pennwick
