/*
 * Turns a step's button description into a capsule button, taking its title, enabled state and
 * action.
 */
#include "kit/ui/WelcomeButton.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/WelcomeStep.h"

namespace pennwick {

WelcomeButton::WelcomeButton(WelcomeStepsButton button, const CorvaloBrand& brand, bool prominent, QWidget* parent)
    : CapsuleButton(button.title, prominent ? Look::prominent : Look::bordered, Size::extraLarge, brand.color, parent)
{
    setFont(textStyleFont(TextStyle::title3, font(), prominent ? QFont::DemiBold : QFont::Normal));
    setMinimumLabelHeight(kMinimumLabelHeight);
    setEnabled(!button.isDisabled);
    // The action is moved out last, after the other fields are read, and lives in the connection;
    // an empty one makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(button.action)] {
        if (action)
            action();
    });
}

}  // namespace pennwick
