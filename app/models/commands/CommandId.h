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
    searchAll,
    find,
    findAndReplace,
    findNext,
    findPrevious,
    // The desktop's text services: offered where people look for them, never enabled.
    showSpelling,
    checkDocument,
    showSubstitutions,
    upperCase,
    lowerCase,
    capitalize,
    startSpeaking,
    stopSpeaking,
    preferences,
    bold,
    italic,
    asList,
    asBoard,
    toggleMode,
    // The toolbar's own: the Edit and Read pair and emptying the Trash.
    editMode,
    readMode,
    emptyTrash,
    // The context menus' own, on the notes or the folder the menu is for.
    newFolderIn,
    renameItem,
    colorNotes,
    moveItems,
    showInFileManager,
    moveToTrash,
    putBack,
    deleteImmediately,
};

}  // namespace pennwick
