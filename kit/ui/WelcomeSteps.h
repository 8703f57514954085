#pragma once

// What the welcome in steps shares with its buttons.

#include "kit/ui/Brand.h"

namespace pennwick {

// White or black, whichever reads better on the brand's colour.
QColor welcomeButtonLabelColor(const CorvaloBrand& brand);

} // namespace pennwick
