/*
 * Works out which organize commands a selection of notes or a folder gets, whether each may run
 * now, and passes the chosen one to the organizer. `bind` gives the registry a run rule and an
 * enabled rule per command. `enabled` starts from `items`, so apart from emptying the Trash, a
 * command the menu lacks is refused before its own condition counts. `run` relies on that answer
 * and checks nothing again. Project, library and write state are read afresh at each call, so an
 * answer holds only until that state changes.
 */
#include "app/models/organizer/ItemCommands.h"

#include "app/models/browsing/Library.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/WriteCheck.h"
#include "core/organizing/Organizing.h"
#include "core/organizing/ProjectTrash.h"

#include <algorithm>

namespace pennwick {

namespace {

using C = CommandId;

std::vector<ProjectItem> itemsOf(const ItemSubject& subject)
{
    if (subject.folder)
        return {ProjectItem::folder(*subject.folder)};
    // Notes travel as an unordered set, so they are sorted to give the same selection the same
    // list each time: b, a and a, b both come out as a, b.
    std::vector<NotePath> sorted(subject.notes.begin(), subject.notes.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<ProjectItem> items;
    // Moving out of `sorted` is fine because it is a local copy; the subject keeps its notes.
    for (NotePath& note : sorted)
        items.push_back(ProjectItem::note(std::move(note)));
    return items;
}

}  // namespace

// A folder never counts, not even the Trash's own. With no folder and no notes `all_of` is true,
// so an empty subject counts as in the Trash, and `enabled` has to test for notes itself.
bool ItemCommands::inTrash(const ItemSubject& subject)
{
    return !subject.folder && std::all_of(subject.notes.begin(), subject.notes.end(), [](const NotePath& note) {
        return ProjectTrash::contains(note.folder);
    });
}

// One item that cannot be organized rules out the whole subject: two ordinary notes plus one such
// note give false.
bool ItemCommands::organizable(const ItemSubject& subject) const
{
    if (subject.folder)
        return ProjectItem::folder(*subject.folder).isOrganizable();
    return std::all_of(subject.notes.begin(), subject.notes.end(),
                       [](const NotePath& note) { return ProjectItem::note(note).isOrganizable(); });
}

// Asks nothing about writing, so showing items in the file manager does not depend on `canWrite`.
bool ItemCommands::projectShown() const { return project_->port() != nullptr && check_->projectState().isOpen(); }

ItemSubject ItemCommands::shownFolder() const
{
    const FolderSelection& shown = library_->selection().folder;
    // The Trash selection is turned into the Trash's folder explicitly, as `enabled` compares the
    // subject with exactly that folder before it allows emptying.
    return ItemSubject::ofFolder(shown == FolderSelection::trash() ? ProjectTrash::folder() : shown.targetFolder());
}

ItemCommands::Items ItemCommands::items(const ItemSubject& subject) const
{
    // Notes partly in the Trash fall through to the organize items: with two of three notes there,
    // this is false.
    if (inTrash(subject))
        return {C::putBack, C::deleteImmediately};
    Items items;
    if (subject.folder)
        items.push_back(C::newFolderIn);
    items.push_back(C::renameItem);
    if (!subject.folder)
        items.push_back(C::colorNotes);
    // The empty optionals are separators. A folder gets new folder, rename, move, separator, show,
    // separator, trash; notes get colour after rename and no new folder.
    for (const std::optional<CommandId> item : {std::optional(C::moveItems), std::optional<CommandId>(),
                                                 std::optional(C::showInFileManager), std::optional<CommandId>(),
                                                 std::optional(C::moveToTrash)})
        items.push_back(item);
    return items;
}

// Emptying the Trash is decided first because `items` never lists it and the lookup below would
// refuse it. A command added to `items` also needs a case here, since the default is false, and an
// entry in `bind`.
bool ItemCommands::enabled(CommandId command, const ItemSubject& subject) const
{
    // The Trash's own command, wherever it is offered: the toolbar and the File menu while the
    // Trash is shown, the Trash's row in the sidebar.
    if (command == C::emptyTrash)
        return subject.folder == ProjectTrash::folder() && trashMayBeEmptied(*check_, library_->trash());
    const Items offered = items(subject);
    // The command is wrapped in an optional to match the element type; being set, it can never
    // match a separator.
    if (std::find(offered.begin(), offered.end(), std::optional(command)) == offered.end())
        return false;
    const bool canWrite = check_->canWrite();
    const bool canOrganize = check_->canOrganize() && organizable(subject);
    switch (command) {
    case C::putBack:
    // The test for notes matters because an empty subject is offered these two commands.
    case C::deleteImmediately: return canWrite && !subject.notes.empty();
    case C::newFolderIn: return canWrite;
    // One name can only go to one item, so two selected notes give false. `run` takes the first
    // item on the strength of this.
    case C::renameItem: return canOrganize && (subject.folder || subject.notes.size() == 1);
    case C::colorNotes: return canWrite && organizable(subject);
    case C::showInFileManager: return projectShown();
    case C::moveItems: return canOrganize;
    // Leaves out `organizable` and lets the trashing rules judge the whole list, the same list
    // `run` then hands over as already found trashable.
    case C::moveToTrash: return check_->canOrganize() && Organizing::checkTrashable(itemsOf(subject)).hasValue();
    default: return false;
    }
}

// Each rule captures a copy of this object, which is only four pointers. The copy may outlive this
// object, but the organizer, library, project and write check must outlive the bindings.
void ItemCommands::bind(CommandRegistry& registry, const QObject* owner) const
{
    for (const CommandId command : {C::putBack, C::deleteImmediately, C::newFolderIn, C::renameItem, C::colorNotes,
                                    C::moveItems, C::showInFileManager, C::moveToTrash, C::emptyTrash})
        registry.bind(command, owner,
                      CommandRegistry::SubjectRule{
                          [commands = *this, command](const ItemSubject& subject) { commands.run(command, subject); },
                          [commands = *this, command](const ItemSubject& subject) {
                              return commands.enabled(command, subject);
                          }});
}

void ItemCommands::run(CommandId command, const ItemSubject& subject) const
{
    switch (command) {
    case C::putBack:
        // When none of the notes yields an item to put back, the organizer is not called.
        if (const auto items = ProjectTrash::itemsToPutBack(subject.notes, library_->trash()); !items.empty())
            organizer_->putBack(items);
        break;
    case C::deleteImmediately: organizer_->askDeleteNow(subject.notes); break;
    // Dereferencing the folder relies on `items` offering this command for folders only.
    case C::newFolderIn: organizer_->setQuestion(OrganizeQuestion::newFolder(*subject.folder)); break;
    case C::renameItem: organizer_->setQuestion(OrganizeQuestion::rename(itemsOf(subject).front())); break;
    case C::showInFileManager: organizer_->reveal(itemsOf(subject)); break;
    // The registry asked `enabled` just now: the one check of this path.
    case C::moveToTrash: organizer_->askToTrash(itemsOf(subject)); break;
    case C::emptyTrash: organizer_->askEmptyTrash(); break;
    default: break;  // Color and Move To act through their choices
    }
}

// An empty subject also gives none, as it counts as in the Trash.
std::optional<NoteColor> ItemCommands::checkedColor(const ItemSubject& subject) const
{
    if (subject.folder || inTrash(subject))
        return std::nullopt;
    return Organizing::sharedColor(subject.notes, library_->state());
}

void ItemCommands::setColor(const ItemSubject& subject, NoteColor color) const
{
    organizer_->setColor(color, subject.notes);
}

// Chooses between folder and notes just as `moveInto` does, so the target tested is the move
// carried out.
bool ItemCommands::mayMoveInto(const ItemSubject& subject, const FolderPath& target) const
{
    return subject.folder ? folderMayMoveInto(*subject.folder, target, library_->state())
                          : notesMayMoveInto(subject.notes, target, library_->state());
}

void ItemCommands::moveInto(const ItemSubject& subject, const FolderPath& target) const
{
    if (subject.folder)
        organizer_->moveFolder(*subject.folder, target);
    else
        organizer_->moveNotes(subject.notes, target);
}

bool ItemCommands::trashMayBeEmptied(const WriteCheck& check, const TrashState& trash)
{
    return check.canWrite() && (!trash.notes.empty() || !trash.folders.empty());
}

// Only plans the move. It is false both when the rules refuse the plan and when the plan is
// allowed but empty.
bool ItemCommands::notesMayMoveInto(const std::unordered_set<NotePath>& notes, const FolderPath& target,
                                    const LibraryState& library)
{
    const auto plan = Organizing::moveNotes(notes, target, library);
    return plan && !plan->empty();
}

bool ItemCommands::folderMayMoveInto(const FolderPath& folder, const FolderPath& target, const LibraryState& library)
{
    // The result has two layers: the first test is for a refused plan, `has_value` for an allowed
    // plan with nothing to move. Without the second, a target that changes nothing would be
    // offered.
    const auto plan = Organizing::moveFolder(folder, target, library);
    return plan && plan->has_value();
}

}  // namespace pennwick
