#pragma once

#include "app/models/commands/CommandId.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Trash.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

class Library;
class Organizer;
class Project;
class WriteCheck;

// What an organize menu is for: notes (of the list, the board or the selection) or one
// folder (the project row's folder is the root).
struct ItemSubject {
    std::unordered_set<NotePath> notes;
    std::optional<FolderPath> folder;

    static ItemSubject ofNotes(std::unordered_set<NotePath> notes) { return {std::move(notes), std::nullopt}; }
    static ItemSubject ofFolder(FolderPath folder) { return {{}, std::move(folder)}; }
};

// The commands of the organize menus (the context menus of notes, folders and the Trash,
// and the selected notes' items of the File menu), each declared here once: which menu
// offers it, its rule over what the menu is for, and what it does. Their texts are the
// command table's. A command looks at its rule again when run, as the folder may have
// changed since its menu opened.
class ItemCommands {
public:
    // A menu's items in their order; none is a separator.
    using Items = std::vector<std::optional<CommandId>>;

    ItemCommands(Organizer& organizer, Library& library, Project& project, const WriteCheck& check)
        : organizer_(&organizer), library_(&library), project_(&project), check_(&check)
    {
    }

    // Notes all in the Trash get Put Back and Delete Immediately…; other notes and folders
    // the organize items.
    Items items(const ItemSubject& subject) const;
    // False for a command the subject's menu does not offer.
    bool enabled(CommandId command, const ItemSubject& subject) const;
    void run(CommandId command, const ItemSubject& subject) const;

    // Color: the colour whose item is checked (the one all the notes share), and choosing one.
    std::optional<NoteColor> checkedColor(const ItemSubject& subject) const;
    void setColor(const ItemSubject& subject, NoteColor color) const;
    // Move To: whether a target would change anything, and moving there.
    bool mayMoveInto(const ItemSubject& subject, const FolderPath& target) const;
    void moveInto(const ItemSubject& subject, const FolderPath& target) const;

    // "Empty Trash…": something in the Trash and writing possible.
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
