/*
 * Works out which items of a notes' or a folder's context menu are enabled. `MenuConditions::read`
 * takes one snapshot of the write state, and both `of` functions and `canEmptyTrash` combine it
 * with the items in question, so the answers for one menu rest on the same moment. The move tests
 * use no snapshot: they plan the move against the library and see whether anything would come of
 * it.
 */
#include "app/models/organizer/MenuRules.h"

#include "core/organizing/Organizing.h"
#include "core/organizing/ProjectTrash.h"

#include <algorithm>

namespace pennwick {

MenuConditions MenuConditions::read(const WriteCheck& check, const Project& project)
{
    return MenuConditions{check.canWrite(), check.canOrganize(),
                          project.port() != nullptr && check.projectState().isOpen()};
}

NoteMenuRules NoteMenuRules::of(const std::unordered_set<NotePath>& notes, const MenuConditions& now,
                                const LibraryState& library)
{
    NoteMenuRules rules;
    rules.inTrash = std::all_of(notes.begin(), notes.end(),
                                [](const NotePath& note) { return ProjectTrash::contains(note.folder); });
    if (rules.inTrash) {
        // An empty set passes `all_of` above, so it lands here and needs its own test.
        rules.putBack = rules.deleteNow = now.canWrite && !notes.empty();
        // Returning now leaves the organize items at their false defaults and no colour checked.
        return rules;
    }
    const bool organizable = std::all_of(notes.begin(), notes.end(),
                                         [](const NotePath& note) { return ProjectItem::note(note).isOrganizable(); });
    rules.rename = notes.size() == 1 && now.canOrganize && organizable;
    rules.color = now.canWrite && organizable;
    rules.moveTo = now.canOrganize && organizable;
    rules.showInFileManager = now.projectShown;
    rules.trash = now.canOrganize && organizable;
    const auto shared = Organizing::sharedColor(notes, library);
    rules.checkedColor = shared;
    return rules;
}

FolderMenuRules FolderMenuRules::of(const FolderPath& folder, const MenuConditions& now)
{
    const bool organizable = ProjectItem::folder(folder).isOrganizable();
    FolderMenuRules rules;
    // Does not ask `organizable`: a folder that cannot itself be renamed or moved may still take a
    // new folder inside it.
    rules.newFolder = now.canWrite;
    rules.rename = organizable && now.canOrganize;
    rules.moveTo = organizable && now.canOrganize;
    rules.showInFileManager = now.projectShown;
    rules.trash = organizable && now.canOrganize;
    return rules;
}

bool MenuRules::canEmptyTrash(const MenuConditions& now, const TrashState& trash)
{
    return now.canWrite && (!trash.notes.empty() || !trash.folders.empty());
}

bool MenuRules::notesMayMoveInto(const std::unordered_set<NotePath>& notes, const FolderPath& target,
                                 const LibraryState& library)
{
    const auto plan = Organizing::moveNotes(notes, target, library);
    return plan && !plan->empty();
}

bool MenuRules::folderMayMoveInto(const FolderPath& folder, const FolderPath& target, const LibraryState& library)
{
    const auto plan = Organizing::moveFolder(folder, target, library);
    return plan && plan->has_value();
}

}  // namespace pennwick
