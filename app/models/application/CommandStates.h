#pragma once

namespace pennwick {

// Which of the window's commands may run now, as the menus and the toolbar show them.
struct CommandStates {
    bool projectOpen = false;    // the layout, the sort order
    bool searchAll = false;      // an open project with a port
    bool noteOpen = false;       // find, printing, reading and editing
    bool editText = false;       // bold and italic
    bool create = false;         // a new note or folder
    bool todaysNote = false;     // ... once the library has read the project
    bool trashSelected = false;  // emptying the Trash
    friend bool operator==(const CommandStates&, const CommandStates&) = default;
};

}  // namespace pennwick
