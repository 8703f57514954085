#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/WriteCheck.h"

#include <QMenu>
#include <QString>

#include <functional>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The models the organize menus read and act on, and the registry holding their items.
struct OrganizeContext {
    Organizer& organizer;
    Library& library;
    Project& project;
    const WriteCheck& check;
    CommandRegistry& commands;
};

// The context menus of notes (list and board) and folders (sidebar), filled when they
// open with the registry's items of the organize commands (ItemCommands), aimed at what the
// menu is for: each is enabled by its rule at that moment and looks at it again when
// chosen; names from disk are shown as they are.
namespace OrganizeMenus {

// Notes all in the Trash get Put Back and Delete Immediately…; others the organize items.
void fillNoteMenu(QMenu& menu, const OrganizeContext& context, const std::unordered_set<NotePath>& notes,
                  const QString& projectName);
void fillFolderMenu(QMenu& menu, const OrganizeContext& context, const FolderPath& folder, const QString& projectName);
QAction* addEmptyTrash(QMenu& menu, const OrganizeContext& context);

// The project folder, then the folder tree with a submenu for each folder that has
// subfolders (its first item chooses the folder itself).
void fillFolderChoices(QMenu& menu, const std::vector<FolderNode>& tree, const QString& projectName,
                       const std::function<bool(const FolderPath&)>& isAvailable,
                       const std::function<void(const FolderPath&)>& choose);

}  // namespace OrganizeMenus

}  // namespace pennwick
