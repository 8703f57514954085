#pragma once

// Focus rings that show only while the user works with the keyboard. A host (the
// preferences chrome) keeps a flag that turns on with the first key press in its active
// window and off again when the window next becomes active; focused controls that ask
// for a ring get one while the flag is on.

#include "kit/ui/ColorScheme.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace pennwick {

// The flag as a view inside a host sees it; false outside any host.
bool keyboardUsed(const QWidget* widget);
void setKeyboardUsed(QWidget* host, bool used);

struct FocusRingShape {
    enum class Kind { rectangle, roundedRectangle, capsule };
    Kind kind = Kind::roundedRectangle;
    qreal cornerRadius = 0; // for roundedRectangle

    static FocusRingShape rectangle() { return {Kind::rectangle, 0}; }
    static FocusRingShape rounded(qreal radius) { return {Kind::roundedRectangle, radius}; }
    static FocusRingShape capsule() { return {Kind::capsule, 0}; }
};

// Asks for a ring around `control` while it has focus and the keyboard is in use.
void setFocusRing(QWidget* control, std::optional<FocusRingShape> shape);
std::optional<FocusRingShape> focusRingOf(const QWidget* control);

inline constexpr qreal kFocusRingOutset = 4;
inline constexpr qreal kFocusRingWidth = 1;

// The ring around a control's bounds: the shape grown by 4 points on every side.
QPainterPath focusRingPath(const QRectF& controlBounds, const FocusRingShape& shape);
void paintFocusRing(QPainter& painter, const QRectF& controlBounds, const FocusRingShape& shape, ColorScheme scheme);

// Stops the widget style from drawing focus of its own on `root` and everything inside
// it, so the kit's ring is the only focus indicator there.
void disableFocusEffect(QWidget* root);

} // namespace pennwick
