#pragma once

class QAbstractButton;
class QCoreApplication;

namespace pennwick {

// Return and Enter press the button while it has the keyboard's focus, as Space does. Qt
// gives them to push buttons in dialogs only, and never to tool buttons.
void clickOnReturn(QAbstractButton* button);

// The same for every button of the application that holds the keyboard's focus: a sheet's,
// a banner's, a failure view's, the Preferences window's. A button with a menu opens it.
// Installed once; a later call does nothing.
void clickOnReturnEverywhere(QCoreApplication* application);

}  // namespace pennwick
