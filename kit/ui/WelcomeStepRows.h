#pragma once

// The states of the rows that fill a welcome step's card, and their symbols.

#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QString>

namespace pennwick {

enum class WelcomeStepState { todo, done, attention };

QString welcomeStepSymbol(WelcomeStepState state);
QColor welcomeStepColor(WelcomeStepState state, ColorScheme scheme);

} // namespace pennwick
