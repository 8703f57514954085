/*
 * Ties each command of the window to what it runs and to the conditions under which it is enabled,
 * ticked or relabelled. The conditions are closures over the models and are read afresh when
 * asked, so nothing about them is stored here. The signals of the models they read all lead to one
 * refresh of the registry. The constructor calls this once the organizer exists, since the item
 * commands take a reference to it.
 */
#include "app/models/application/AppModel.h"

#include "app/models/organizer/ItemCommands.h"
#include "app/models/organizer/Organizer.h"

#include <QCoreApplication>
#include <QDateTime>

namespace pennwick {

// A `Rule` is filled by position: the action, when it is enabled, whether it is ticked, and its
// label. Parts left out or null are simply not given.
void AppModel::bindCommands()
{
    using C = CommandId;
    using Rule = CommandRegistry::Rule;
    CommandRegistry& commands = *commands_;
    // This and `noteOpen` are locals, so the rules below capture them by copy; a reference would
    // dangle once this method returns.
    const auto projectOpen = [this] { return check_.projectState().kind() == ProjectState::Kind::open; };
    const auto noteOpen = [this] { return openPath().has_value(); };

    commands.bind(C::newNote, this, Rule{[this] { organizer_->newNote(); }, [this] { return check_.canCreateNote(); }});
    commands.bind(C::todaysNote, this,
                  Rule{[this] { openTodaysNote(QDateTime::currentDateTime()); },
                       [this] {
                           // Stricter than for a plain new note: the library must also have
                           // reached its ready phase.
                           return check_.canCreateNote() && library_->state().phase() == LibraryState::Phase::ready();
                       }});
    commands.bind(C::newFolder, this,
                  Rule{[this] { organizer_->askNewFolder(); }, [this] { return check_.canCreateNote(); }});
    // The organize commands, for the context menus' subjects and, where the window has an
    // item for one, for the folder it shows.
    const ItemCommands items(*organizer_, *library_, *project_, check_);
    items.bind(commands, this);
    // Holds its own copy of `items`, which is a local, and works out the shown folder at each
    // call, so the subject follows the selection.
    commands.setWindowSubject([items] { return items.shownFolder(); });
    // Only raises the flag and its signal; choosing and opening the folder happen elsewhere.
    commands.bind(C::openFolder, this, Rule{[this] { setChoosingFolder(true); }});
    commands.bind(C::print, this, Rule{[this] { print(PrintWay::printer); }, noteOpen});
    commands.bind(C::exportPdf, this, Rule{[this] { print(PrintWay::pdf); }, noteOpen});
    commands.bind(C::searchAll, this,
                  Rule{[this] { focusSearch(); }, [this, projectOpen] { return projectOpen() && project_->port(); }});
    // `action = action` gives each closure its own copy of its half of the pair, which lasts
    // beyond this turn of the loop.
    for (auto [command, action] : {std::pair{C::find, FindAction::show}, std::pair{C::findAndReplace, FindAction::showReplace},
                                         std::pair{C::findNext, FindAction::next},
                                         std::pair{C::findPrevious, FindAction::previous}})
        commands.bind(command, this, Rule{[this, action = action] { find(action); }, noteOpen});
    // The text commands run in the focused editor; the model says when they may.
    for (C command : {C::upperCase, C::lowerCase, C::capitalize})
        commands.bind(command, this, Rule{nullptr, noteOpen});
    // An open note is not enough for these two: it must also be in edit mode and its document
    // editable.
    for (C command : {C::bold, C::italic})
        commands.bind(command, this, Rule{nullptr, [this] { return canEditText(); }});
    // Choosing the layout that is on already changes nothing.
    for (auto [command, layout] : {std::pair{C::asList, NotesLayout::list}, std::pair{C::asBoard, NotesLayout::board}})
        commands.bind(command, this,
                      Rule{[this, layout = layout] { library_->setLayout(layout); }, projectOpen,
                           [this, layout = layout] { return library_->layout() == layout; }});
    // The action checks for an open note itself, so running it does nothing without one, whatever
    // enabled state was last shown.
    commands.bind(C::toggleMode, this,
                  Rule{[this, noteOpen] {
                           if (noteOpen())
                               openNote_->toggleMode();
                       },
                       noteOpen, nullptr,
                       [this] {
                           // The label names the mode the command leads to: while reading it says
                           // "Edit Note".
                           return openNote_->mode() == NoteMode::read
                                      ? QCoreApplication::translate("Commands", "Edit Note")
                                      : QCoreApplication::translate("Commands", "Read Note");
                       }});
    // Unlike the toggle, these go through `setMode`, so choosing the ticked mode again leaves it
    // on.
    for (auto [command, mode] : {std::pair{C::editMode, NoteMode::edit}, std::pair{C::readMode, NoteMode::read}})
        commands.bind(command, this,
                      Rule{[this, mode = mode] { setMode(mode); }, noteOpen,
                           [this, mode = mode] { return openNote_->mode() == mode; }});

    // A rule that reads a new source of state needs that source's signal connected here too, or
    // its command may keep an outdated enabled state, tick or label. The write check is covered
    // through the project, library and writes it is built over.
    const auto changed = [this] { commands_->refresh(); };
    connect(project_, &Project::stateChanged, this, changed);
    connect(writes_, &FolderWrites::currentChanged, this, changed);
    connect(library_, &Library::stateChanged, this, changed);
    connect(library_, &Library::selectionChanged, this, changed);
    connect(library_, &Library::layoutChanged, this, changed);
    connect(library_, &Library::trashChanged, this, changed);
    connect(openNote_, &OpenNote::stateChanged, this, changed);
    connect(openNote_, &OpenNote::modeChanged, this, changed);
}

}  // namespace pennwick
