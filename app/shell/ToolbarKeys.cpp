/*
 * Gives a row of buttons a single place in the Tab order and moves the focus among them by key. An
 * event filter on each button feeds everything: focus and arrow keys choose a new stop, while
 * enabling, disabling, showing or hiding makes it look for one again. Each change of stop goes
 * through makeStop, so at most one button accepts Tab.
 */
#include "app/shell/ToolbarKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace pennwick {

ToolbarKeys::ToolbarKeys(std::vector<QWidget*> buttons, QObject* parent) : QObject(parent), buttons_(std::move(buttons))
{
    for (QWidget* button : buttons_)
        button->installEventFilter(this);
    refresh();
}

// isHidden tells of the button's own hiding, so buttons in a toolbar not yet shown still count as
// reachable.
bool ToolbarKeys::isReachable(const QWidget* button) const { return button->isEnabled() && !button->isHidden(); }

void ToolbarKeys::makeStop(QWidget* button)
{
    stop_ = button;
    // Tab only, as before: a click on a button leaves the focus where the user works.
    for (QWidget* each : buttons_)
        each->setFocusPolicy(each == button ? Qt::TabFocus : Qt::NoFocus);
}

// A stop that is still reachable stays; otherwise the first reachable button takes over, or none
// does.
void ToolbarKeys::refresh()
{
    if (stop_ && isReachable(stop_)) {
        makeStop(stop_);
        return;
    }
    const auto first = std::find_if(buttons_.begin(), buttons_.end(), [this](QWidget* b) { return isReachable(b); });
    makeStop(first != buttons_.end() ? *first : nullptr);
}

QWidget* ToolbarKeys::step(QWidget* from, int direction) const
{
    const auto at = std::find(buttons_.begin(), buttons_.end(), from);
    if (at == buttons_.end())
        return nullptr;
    const int count = int(buttons_.size());
    int index = int(at - buttons_.begin());
    for (int tried = 1; tried < count; ++tried) {
        // Adding count keeps the index from going negative: of 3 buttons, left of index 0 is (0 -
        // 1 + 3) % 3 = 2.
        index = (index + direction + count) % count;
        if (isReachable(buttons_[std::size_t(index)]))
            return buttons_[std::size_t(index)];
    }
    return nullptr;
}

bool ToolbarKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn) {
        if (button != stop_)
            makeStop(button);
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent ||
               event->type() == QEvent::HideToParent) {
        refresh();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys on the keypad carry this modifier, so it alone is let through; with Shift,
        // Ctrl or Alt the key goes on to the button.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QWidget* next = nullptr;
        switch (key->key()) {
        case Qt::Key_Left:
            next = step(button, -1);
            break;
        case Qt::Key_Right:
            next = step(button, 1);
            break;
        case Qt::Key_Home:
            // Starting at the last button and stepping right wraps to index 0, so hidden or
            // disabled ones at the front are skipped.
            next = step(buttons_.back(), 1);
            break;
        case Qt::Key_End:
            next = step(buttons_.front(), -1);
            break;
        default:
            return false;
        }
        if (next) {
            makeStop(next);
            next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return false;
}

}  // namespace pennwick
