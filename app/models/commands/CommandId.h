#pragma once

namespace pennwick {

// Every command of the window, in the order of the commands' table.
enum class CommandId {
    newNote,
    todaysNote,
    newFolder,
    openFolder,
    print,
    exportPdf,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    deleteSelection,
    selectAll,
    preferences,
    searchAll,
    find,
    findAndReplace,
    findNext,
    findPrevious,
    upperCase,
    lowerCase,
    capitalize,
    bold,
    italic,
    asList,
    asBoard,
    toggleMode,
    // The toolbar's own: the Edit and Read pair and emptying the Trash.
    editMode,
    readMode,
    emptyTrash,
};

}  // namespace pennwick
