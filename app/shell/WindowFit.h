#pragma once

#include <QRect>

#include <cstddef>
#include <vector>

namespace pennwick {

// Where a window goes on the screens it has now: a size or place meant for other screens
// (kept from a larger monitor, or asked for before a scale factor shrank the screen) is
// brought onto one of them whole.
namespace WindowFit {

// The screen, of the available areas given, that holds most of `window`; the primary one
// (`primary`) when it lies on none of them.
std::size_t screenFor(const QRect& window, const std::vector<QRect>& screens, std::size_t primary);

// `window` fitted onto the available area `screen`: no larger than the area, and moved
// the least that puts all of it there. A window that fits already stays as it is.
QRect fitted(const QRect& window, const QRect& screen);

}  // namespace WindowFit

}  // namespace pennwick
