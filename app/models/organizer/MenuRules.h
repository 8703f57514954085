#pragma once

#include "app/models/project-models/Project.h"
#include "app/models/project-models/WriteCheck.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Trash.h"

#include <optional>
#include <unordered_set>

namespace pennwick {

// What the organize menus may offer now, read once when a menu opens.
struct MenuConditions {
    bool canWrite = false;     // open, writable, a port, no write running
    bool canOrganize = false;  // and the library has read the project
    bool projectShown = false; // a port and an open project, read-only included

    static MenuConditions read(const WriteCheck& check, const Project& project);
};

// The items of a notes' context menu and whether each is enabled.
struct NoteMenuRules {
    bool inTrash = false;  // every note in the Trash: Put Back and Delete Immediately instead
    bool rename = false;
    bool color = false;
    bool moveTo = false;
    bool showInFileManager = false;
    bool trash = false;
    bool putBack = false;
    bool deleteNow = false;
    // The colour whose item is checked: the one all notes share, if any.
    std::optional<NoteColor> checkedColor;

    static NoteMenuRules of(const std::unordered_set<NotePath>& notes, const MenuConditions& now,
                            const LibraryState& library);
    friend bool operator==(const NoteMenuRules&, const NoteMenuRules&) = default;
};

// The items of a folder's context menu (the project row's folder is the root).
struct FolderMenuRules {
    bool newFolder = false;
    bool rename = false;
    bool moveTo = false;
    bool showInFileManager = false;
    bool trash = false;

    static FolderMenuRules of(const FolderPath& folder, const MenuConditions& now);
    friend bool operator==(const FolderMenuRules&, const FolderMenuRules&) = default;
};

namespace MenuRules {
// "Empty Trash…": something in the Trash and writing possible.
bool canEmptyTrash(const MenuConditions& now, const TrashState& trash);
// A "Move To" target that would move at least one of the notes.
bool notesMayMoveInto(const std::unordered_set<NotePath>& notes, const FolderPath& target, const LibraryState& library);
// A "Move To" target the folder may move into, other than where it lies.
bool folderMayMoveInto(const FolderPath& folder, const FolderPath& target, const LibraryState& library);
}  // namespace MenuRules

}  // namespace pennwick
