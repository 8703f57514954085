/*
 * Picks the screen a window overlaps most and computes the rectangle that brings the window inside
 * it.
 */
#include "app/shell/WindowFit.h"

#include <algorithm>

namespace pennwick::WindowFit {

std::size_t screenFor(const QRect& window, const std::vector<QRect>& screens, std::size_t primary)
{
    std::size_t best = primary;
    long long most = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QRect shared = screens[i].intersected(window);
        const long long area = shared.isEmpty() ? 0 : (long long)shared.width() * shared.height();
        if (area > most) {
            most = area;
            best = i;
        }
    }
    return best;
}

QRect fitted(const QRect& window, const QRect& screen)
{
    if (screen.isEmpty())
        return window;
    const QSize size = window.size().boundedTo(screen.size());
    // The size is bounded first, so the upper limit is never below the lower. QRect::right() is
    // the last pixel inside, hence the 1: 800 wide on 0 to 1919 gives 1120 at most.
    const int left = std::clamp(window.left(), screen.left(), screen.right() + 1 - size.width());
    const int top = std::clamp(window.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

}  // namespace pennwick::WindowFit
