/*
 * Keeps two stacks of owned actions, one to undo and one to redo, with the newest at the back. The
 * running_ state tells add where a new action belongs: during an undo it goes to the redo stack,
 * otherwise to the undo stack, and outside both it also empties the redo stack.
 */
#include "app/models/organizer/WindowUndo.h"

#include <algorithm>

namespace pennwick {

WindowUndo::WindowUndo(QObject* parent) : QObject(parent) {}

void WindowUndo::add(QObject* owner, QString name, Handler handler)
{
    if (!owner || !handler)
        return;
    // An owner's destruction takes its actions along, so the menu never offers one that
    // would do nothing.
    connect(owner, &QObject::destroyed, this, &WindowUndo::ownerGone, Qt::UniqueConnection);
    Action action{owner, std::move(name), std::move(handler)};
    if (running_ == Running::undo) {
        redos_.push_back(std::move(action));
    } else {
        if (running_ == Running::action)
            redos_.clear();
        actions_.push_back(std::move(action));
    }
    emit changed();
}

void WindowUndo::ownerGone()
{
    // QPointers to the owner are already null when destroyed is emitted, so the sweep finds its
    // actions by that alone.
    dropOrphans();
    emit changed();
}

void WindowUndo::dropOrphans()
{
    const auto orphan = [](const Action& action) { return action.owner.isNull(); };
    std::erase_if(actions_, orphan);
    std::erase_if(redos_, orphan);
}

namespace {

template <typename Stack>
bool holdsAny(const Stack& stack)
{
    // An action without an owner does not count, as run would drop it.
    return std::any_of(stack.begin(), stack.end(), [](const auto& action) { return !action.owner.isNull(); });
}

}  // namespace

bool WindowUndo::canUndo() const { return holdsAny(actions_); }

bool WindowUndo::canRedo() const { return holdsAny(redos_); }

QString WindowUndo::undoName() const
{
    for (auto action = actions_.rbegin(); action != actions_.rend(); ++action)
        if (!action->owner.isNull())
            return action->name;
    return {};
}

void WindowUndo::undo() { run(actions_, Running::undo); }

void WindowUndo::redo() { run(redos_, Running::redo); }

void WindowUndo::run(Stack& from, Running running)
{
    dropOrphans();
    if (from.empty() || running_ != Running::action)
        return;
    // Moved out before anything else runs: the handler may call add, which can reallocate the
    // vectors.
    Action action = std::move(from.back());
    from.pop_back();
    emit changed();
    running_ = running;
    action.handler();
    // An action added after the handler has returned counts as a fresh one and clears the redo
    // stack.
    running_ = Running::action;
}

void WindowUndo::removeAll(const QObject* owner)
{
    const auto before = actions_.size() + redos_.size();
    // Actions without an owner go too, so changed may be emitted even if this owner had none.
    const auto owned = [owner](const Action& action) { return action.owner.isNull() || action.owner == owner; };
    std::erase_if(actions_, owned);
    std::erase_if(redos_, owned);
    if (actions_.size() + redos_.size() != before)
        emit changed();
}

void WindowUndo::clear()
{
    if (actions_.empty() && redos_.empty())
        return;
    actions_.clear();
    redos_.clear();
    emit changed();
}

}  // namespace pennwick

#include "moc_WindowUndo.cpp"
