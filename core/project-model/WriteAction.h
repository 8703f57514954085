#pragma once

#include "core/project-model/WriteFailure.h"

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
    friend bool operator==(const FailedWrite&, const FailedWrite&) = default;
};

}  // namespace pennwick
