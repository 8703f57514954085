#pragma once

#include <QPushButton>
#include <QSize>

class QStyleOptionButton;

namespace pennwick {

// A button that opens a menu of choices and shows the one chosen, drawn as the platform
// draws a button with a menu, its label padded on both sides and kept clear of the arrow.
class PopUpButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;

    // The style's size for such a button, `styled`, widened so that the label keeps its
    // padding on both sides, clear of the arrow; `option` describes the button.
    static QSize roomy(const QPushButton& button, QStyleOptionButton option, QSize styled);
};

}  // namespace pennwick
