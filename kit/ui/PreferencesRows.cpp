/*
 * Styles a button passed in and keeps nothing; kitFont gets the button's current font, and the
 * Fixed policies hold the button at its size hint both ways.
 */
#include "kit/ui/PreferencesRows.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"

#include <QAbstractButton>

namespace pennwick {

void applyPreferencesMenuStyle(QAbstractButton* button)
{
    button->setFont(kitFont(CorvaloFont::support, button->font()));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusRing(button, FocusRingShape::capsule());
    setAccessibleRole(button, AccessibleRole::popUpChoice);
}

}  // namespace pennwick
