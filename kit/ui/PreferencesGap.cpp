/*
 * A blank spacer fixed at 16 pixels high, whose width follows what the surrounding layout gives
 * it.
 */
#include "kit/ui/PreferencesGap.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

namespace pennwick {

PreferencesGap::PreferencesGap(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

}  // namespace pennwick
