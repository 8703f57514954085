#include "kit/ui/PreferencesChoiceMenu.h"

#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

namespace pennwick {

PreferencesChoiceMenu::PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection,
                                             Label label, QWidget* parent)
    : ChoiceMenu(std::move(options), std::move(selection), std::move(label), parent)
{
    setAccessibleName(title);
    setFont(kitFont(CorvaloFont::support, font()));
    setFocusRing(this, FocusRingShape::capsule());
}

}  // namespace pennwick
