#pragma once

#include "app/models/commands/CommandId.h"
#include "app/models/commands/ItemSubject.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Trash.h"

#include <optional>
#include <unordered_set>
#include <vector>

class QObject;

namespace pennwick {

class CommandRegistry;
class Library;
class Organizer;
class Project;
class WriteCheck;

// The commands of the organize menus (the context menus of notes, folders and the Trash,
// and the selected notes' items of the File menu), each declared here once: which menu
// offers it, its rule over what the menu is for, and what it does. The window binds them
// once in its command registry, whose items the menus show; their texts are the command
// table's. The registry looks at a rule again when its command runs, as the folder may
// have changed since its menu opened.
class ItemCommands {
public:
    // A menu's items in their order; none is a separator.
    using Items = std::vector<std::optional<CommandId>>;

    ItemCommands(Organizer& organizer, Library& library, Project& project, const WriteCheck& check)
        : organizer_(&organizer), library_(&library), project_(&project), check_(&check)
    {
    }

    // What the window's own items (the toolbar's, the menu bar's) are for: the folder shown.
    ItemSubject shownFolder() const;
    // Notes all in the Trash get Put Back and Delete Immediately…; other notes and folders
    // the organize items.
    Items items(const ItemSubject& subject) const;
    // False for a command the subject's menu does not offer.
    bool enabled(CommandId command, const ItemSubject& subject) const;
    // Acts, without asking the rule again: the registry has.
    void run(CommandId command, const ItemSubject& subject) const;
    // Binds every organize command's rule in `registry` for as long as `owner` lives.
    void bind(CommandRegistry& registry, const QObject* owner) const;

    // Color: the colour whose item is checked (the one all the notes share), and choosing one.
    std::optional<NoteColor> checkedColor(const ItemSubject& subject) const;
    void setColor(const ItemSubject& subject, NoteColor color) const;
    // Move To: whether a target would change anything, and moving there.
    bool mayMoveInto(const ItemSubject& subject, const FolderPath& target) const;
    void moveInto(const ItemSubject& subject, const FolderPath& target) const;

    // "Empty Trash…" on the Trash: something in it and writing possible.
    static bool trashMayBeEmptied(const WriteCheck& check, const TrashState& trash);
    // A "Move To" target that would move at least one of the notes.
    static bool notesMayMoveInto(const std::unordered_set<NotePath>& notes, const FolderPath& target,
                                 const LibraryState& library);
    // A "Move To" target the folder may move into, other than where it lies.
    static bool folderMayMoveInto(const FolderPath& folder, const FolderPath& target, const LibraryState& library);

private:
    static bool inTrash(const ItemSubject& subject);
    bool organizable(const ItemSubject& subject) const;
    bool projectShown() const;

    Organizer* organizer_;
    Library* library_;
    Project* project_;
    const WriteCheck* check_;
};

}  // namespace pennwick
