#pragma once

// Roles that Qt's own accessible widgets do not give: a button that picks one of a few
// choices (a radio button), a pop-up button that shows its value (a combo box), a label
// that heads a page, a window that is a dialog and a line that only divides. Marking a widget before anything asks
// for its accessible interface gives it ours.

class QAbstractButton;
class QLabel;
class QLineEdit;
class QString;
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
    // A line between two parts, or the handle between two panes: nothing to read.
    separator,
    // Named by its accessible name, the choices of one inside it.
    group,
};

void setAccessibleRole(QWidget* widget, AccessibleRole role);

// Names the button that clears a field, which Qt leaves without a name.
void setClearButtonName(QLineEdit* field, const QString& name);

}  // namespace pennwick
