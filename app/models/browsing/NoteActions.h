#pragma once

#include "core/project-model/Paths.h"

#include <QDateTime>

#include <vector>

namespace pennwick {

// What the note list and the board ask beyond choosing notes. The window's model root
// answers, through its organizer and its own rules, and hands itself to the list's choice
// and the board's model as it makes them; the views never write to the folder themselves.
class NoteActions {
public:
    virtual ~NoteActions() = default;

    // Renaming, moving and trashing are allowed now (a writable project, the library
    // ready, no write running).
    virtual bool canOrganize() const = 0;
    // Opens today's note, creates it, or asks for the daily folder.
    virtual void openTodaysNote(const QDateTime& now) = 0;
    // Asks for the note's new name.
    virtual void askToRename(const NotePath& note) = 0;
    // Moves the notes to the Trash, or asks whether to delete notes already in it for
    // good; the notes come in path order.
    virtual void deleteNotes(const std::vector<NotePath>& notes) = 0;
};

}  // namespace pennwick
