#pragma once

class QAbstractButton;

namespace pennwick {

// Return and Enter press the button while it has the keyboard's focus, as Space does. Qt
// gives them to push buttons in dialogs only, and never to tool buttons.
void clickOnReturn(QAbstractButton* button);

}  // namespace pennwick
