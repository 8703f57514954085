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
    actions_.push_back(Action{owner, std::move(name), std::move(handler)});
    emit changed();
}

void WindowUndo::ownerGone()
{
    dropOrphans();
    emit changed();
}

void WindowUndo::dropOrphans()
{
    std::erase_if(actions_, [](const Action& action) { return action.owner.isNull(); });
}

bool WindowUndo::canUndo() const
{
    return std::any_of(actions_.begin(), actions_.end(), [](const Action& action) { return !action.owner.isNull(); });
}

QString WindowUndo::undoName() const
{
    for (auto action = actions_.rbegin(); action != actions_.rend(); ++action)
        if (!action->owner.isNull())
            return action->name;
    return {};
}

void WindowUndo::undo()
{
    dropOrphans();
    if (actions_.empty())
        return;
    Action action = std::move(actions_.back());
    actions_.pop_back();
    emit changed();
    action.handler();
}

void WindowUndo::removeAll(const QObject* owner)
{
    const auto before = actions_.size();
    std::erase_if(actions_, [owner](const Action& action) { return action.owner.isNull() || action.owner == owner; });
    if (actions_.size() != before)
        emit changed();
}

void WindowUndo::clear()
{
    if (actions_.empty())
        return;
    actions_.clear();
    emit changed();
}

}  // namespace pennwick

#include "moc_WindowUndo.cpp"
