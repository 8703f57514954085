/*
 * Sets up the settings page's choice menu with its accessible title, font and capsule focus ring,
 * and leaves the extra width to PopUpButton::roomy().
 */
#include "kit/ui/PreferencesChoiceMenu.h"

#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PopUpButton.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace pennwick {

PreferencesChoiceMenu::PreferencesChoiceMenu(const QString& title, QVariantList options, QVariant selection,
                                             Label label, QWidget* parent)
    : ChoiceMenu(std::move(options), std::move(selection), std::move(label), parent)
{
    setAccessibleName(title);
    setFont(kitFont(CorvaloFont::support, font()));
    setFocusRing(this, FocusRingShape::capsule());
}

QSize PreferencesChoiceMenu::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Names QPushButton's own hint, bypassing the one from ChoiceMenu, so roomy() widens the
    // platform's size.
    return PopUpButton::roomy(*this, option, QPushButton::sizeHint());
}

}  // namespace pennwick
