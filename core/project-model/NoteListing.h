#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/ProjectSearch.h"
#include "core/project-model/Selection.h"
#include "core/project-model/TodaysNote.h"

#include <optional>
#include <vector>

namespace pennwick {

class LibraryState;

// What the note list and the board show: the notes in display order, today's row above
// them, or a message in place of notes.
struct NoteListing {
    std::optional<TodayRow> today;
    std::vector<NoteEntry> notes;
    std::optional<NoteListMessage> message;  // none while there is a row or a note
    // Names in the selected folder that are not shown (LibraryState::leftOut).
    QStringList leftOut = {};

    // A search, whatever the row; else the trash; else the folder or all notes, with
    // today's row under the project folder.
    static NoteListing make(const FolderSelection& selected, const ProjectSearch& search, const NoteSort& sort,
                            const std::optional<FolderPath>& dailyFolder, const QString& todaysTitle,
                            const TrashNotes& trash, const LibraryState& library);
    // Notes whose title holds the words exactly first, then the other title matches,
    // then the notes whose text matches; each group in the sort's order. Trashed notes
    // are never results.
    static std::vector<NoteEntry> searchResults(const LibraryState& library, const NoteSort& sort,
                                                const ProjectSearch& search);
    // What a folder or all notes show when they list no notes.
    static std::optional<NoteListMessage> folderMessage(const FolderSelection& selected, const LibraryState& library);
    // The names a folder's listing tells are left out; none for all notes and the Trash.
    static QStringList leftOutIn(const FolderSelection& selected, const LibraryState& library);

    friend bool operator==(const NoteListing&, const NoteListing&) = default;
};

}  // namespace pennwick
