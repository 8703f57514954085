/*
 * Gathers what the organizing menu items need from the model and fills a menu with them, for given
 * notes or for the selected ones.
 */
#include "app/shell/NoteMenus.h"

#include "app/models/application/AppModel.h"
#include "app/views/organizer-views/OrganizeMenus.h"

#include <algorithm>

namespace pennwick {

void fillNoteMenu(QMenu& menu, AppModel& model, const std::vector<NotePath>& notes)
{
    const OrganizeContext context{model.organizer(), model.library(), model.project(), model.check(), model.commands()};
    OrganizeMenus::fillNoteMenu(menu, context, {notes.begin(), notes.end()},
                                model.project().state().name().value_or(QString()));
}

void fillSelectedNotesMenu(QMenu& menu, AppModel& model)
{
    const auto& selected = model.library().selection().notes;
    // The selection is copied and sorted so that the notes are handed on in path order; with none
    // selected the menu is left untouched.
    std::vector<NotePath> notes(selected.begin(), selected.end());
    std::sort(notes.begin(), notes.end());
    if (!notes.empty())
        fillNoteMenu(menu, model, notes);
}

}  // namespace pennwick
