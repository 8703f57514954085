#pragma once

#include "core/project-model/Paths.h"

#include <optional>
#include <unordered_set>

namespace pennwick {

// What an organize command acts on: notes (of the list, the board or the selection) or one
// folder (the project row's folder is the root, the Trash's row the Trash).
struct ItemSubject {
    std::unordered_set<NotePath> notes;
    std::optional<FolderPath> folder;

    static ItemSubject ofNotes(std::unordered_set<NotePath> notes) { return {std::move(notes), std::nullopt}; }
    static ItemSubject ofFolder(FolderPath folder) { return {{}, std::move(folder)}; }
};

}  // namespace pennwick
