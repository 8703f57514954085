/*
 * Maps a row's state to its symbol name and its colour, the colour also depending on the scheme.
 * The switches have no default label, so a compiler can warn about an unhandled new state.
 */
#include "kit/ui/WelcomeStepRows.h"

#include "kit/ui/Brand.h"

namespace pennwick {

QString welcomeStepSymbol(WelcomeStepState state)
{
    switch (state) {
    case WelcomeStepState::todo: return QStringLiteral("circle");
    case WelcomeStepState::done: return QStringLiteral("checkmark.circle.fill");
    case WelcomeStepState::attention: return QStringLiteral("exclamationmark.triangle");
    }
    // Reached only by a value outside the enum.
    return {};
}

QColor welcomeStepColor(WelcomeStepState state, ColorScheme scheme)
{
    switch (state) {
    case WelcomeStepState::todo: return BrandPalette::secondary(scheme);
    case WelcomeStepState::done: return PrivacyGreen::color(scheme);
    case WelcomeStepState::attention: return attentionColor(scheme);
    }
    return BrandPalette::secondary(scheme);
}

}  // namespace pennwick
