#pragma once

// Roles that Qt's own accessible widgets do not give: a button that picks one of a few
// choices (a radio button), a pop-up button that shows its value (a combo box), a label
// that heads a page and a window that is a dialog. Marking a widget before anything asks
// for its accessible interface gives it ours.

class QAbstractButton;
class QLabel;
class QWidget;

namespace pennwick {

enum class AccessibleRole {
    // Checked while it is the choice; its text names it.
    choiceOfOne,
    // Named by its accessible name; the chosen entry, which it shows as its text, is its value.
    popUpChoice,
    // The label's text, as a heading.
    heading,
    // A window named by its title.
    dialog,
};

void setAccessibleRole(QWidget* widget, AccessibleRole role);

}  // namespace pennwick
