#pragma once

#include "core/project-model/Paths.h"

#include <vector>

class QMenu;

namespace pennwick {

class AppModel;

// The organizing and Trash items for these notes, as the note menus of the list and the
// board show them.
void fillNoteMenu(QMenu& menu, AppModel& model, const std::vector<NotePath>& notes);
// The same items for the selected notes, as the File menu shows them; none when no note
// is selected.
void fillSelectedNotesMenu(QMenu& menu, AppModel& model);

}  // namespace pennwick
