/*
 * Takes the button label's colour from the brand's contrast colour.
 */
#include "kit/ui/WelcomeSteps.h"

namespace pennwick {

QColor welcomeButtonLabelColor(const CorvaloBrand& brand)
{
    return contrastColor(brand);
}

}  // namespace pennwick
