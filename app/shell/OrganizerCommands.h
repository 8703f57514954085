#pragma once

#include <QDateTime>

namespace pennwick {

// The organizer's commands that the menus and the toolbar start: today's note, a new
// folder and emptying the Trash. The window runs without them until the organizer is
// there; their items are then shown by their rules but do nothing.
class OrganizerCommands {
public:
    virtual ~OrganizerCommands() = default;
    virtual void openTodaysNote(const QDateTime& now) = 0;
    virtual void askNewFolder() = 0;
    virtual void askEmptyTrash() = 0;
    // Whether emptying may start: something in the Trash, and writing possible.
    virtual bool canEmptyTrash() const = 0;
};

}  // namespace pennwick
