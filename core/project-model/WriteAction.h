#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/WriteFailure.h"

#include <vector>

namespace pennwick {

// The user operation that wrote; names alerts and undo actions.
enum class WriteAction {
    createNote,
    createDailyNote,
    createFolder,
    renameNote,
    moveNote,
    moveNotes,
    renameFolder,
    moveFolder,
    trash,
    putBack,
    deleteNow,
    emptyTrash,
    setColor,
    addImage,
};

// A write that failed, with its reason, as the main window's alert shows it.
struct FailedWrite {
    WriteAction action;
    WriteFailure reason;
    // With `linksLeft`: the notes that still link to the old places, where they are now.
    std::vector<NotePath> notes = {};
    friend bool operator==(const FailedWrite&, const FailedWrite&) = default;
};

}  // namespace pennwick
