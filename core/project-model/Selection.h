#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NotesLayout.h"
#include "core/project-model/Paths.h"
#include "core/project-model/NoteStart.h"
#include "core/project-model/Relocation.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace pennwick {

class LibraryState;
struct Reconciliation;

// The notes of the trash by their paths inside ".trash", as the trash state holds them.
using TrashNotes = std::unordered_map<NotePath, NoteEntry>;

// A write the window started and whose result the library has not seen yet.
class AwaitedWrite {
public:
    enum class Kind { created, createdFolder, moved, focusing };

    static AwaitedWrite created(NotePath note, NoteStart start) { return AwaitedWrite(Note{Kind::created, std::move(note), start}); }
    static AwaitedWrite createdFolder(FolderPath folder) { return AwaitedWrite(std::move(folder)); }
    static AwaitedWrite moved(Relocation relocation) { return AwaitedWrite(std::move(relocation)); }
    static AwaitedWrite focusing(NotePath note, NoteStart start) { return AwaitedWrite(Note{Kind::focusing, std::move(note), start}); }

    Kind kind() const;
    // The note of `created` and `focusing`.
    const NotePath* note() const;
    std::optional<NoteStart> start() const;
    const FolderPath* folder() const;
    const Relocation* relocation() const;

    // The write to await when this one is recorded while `current` is awaited: a focus
    // request for a new note survives a move of other notes.
    AwaitedWrite followingMoves(const std::optional<AwaitedWrite>& current) const;
    // The layout while this write is awaited: a new note is shown in the list.
    NotesLayout layout(NotesLayout current) const;

    friend bool operator==(const AwaitedWrite& a, const AwaitedWrite& b) { return a.value_ == b.value_; }

private:
    struct Note {
        Kind kind;
        NotePath path;
        NoteStart start;
        friend bool operator==(const Note&, const Note&) = default;
    };
    explicit AwaitedWrite(Note n) : value_(std::move(n)) {}
    explicit AwaitedWrite(FolderPath f) : value_(std::move(f)) {}
    explicit AwaitedWrite(Relocation r) : value_(std::move(r)) {}
    std::variant<Note, FolderPath, Relocation> value_;
};

// The window's one selection: the sidebar row, the selected notes and at most one
// pinned note, which may stay selected under the project folder although it lies in
// another folder (today's note).
struct Selection {
    FolderSelection folder;
    std::unordered_set<NotePath> notes;
    std::optional<NotePath> pinned;

    explicit Selection(FolderSelection folder, std::unordered_set<NotePath> notes = {},
                       std::optional<NotePath> pinned = std::nullopt)
        : folder(std::move(folder)), notes(std::move(notes)), pinned(std::move(pinned))
    {
    }
    // The folder row with that one note selected, or none.
    static Selection withNote(FolderSelection folder, std::optional<NotePath> note);

    // The folder row fitted to the notes; the notes themselves never change.
    static Selection make(FolderSelection folder, std::unordered_set<NotePath> notes, std::optional<NotePath> pinned);

    std::optional<NotePath> singleNote() const;
    // The notes after a command-click on `note`, and after a plain click.
    std::unordered_set<NotePath> toggling(const NotePath& note) const;
    std::unordered_set<NotePath> choosing(const NotePath& note) const;
    // Pins `note` while the project folder itself is selected.
    Selection pinning(const NotePath& note) const;

    // The selection brought in line with the library and the trash: a vanished folder
    // gives way to its nearest known ancestor, notes that are gone or lie outside the
    // folder row are dropped, and a pin stays only under the project folder.
    Selection normalized(const LibraryState& library, const TrashNotes& trash) const;
    // This requested selection normalised, with the awaited write completed once the
    // library shows its result: a new note or folder gets selected, moved notes are
    // followed to their new places.
    Reconciliation reconciled(const LibraryState& library, const TrashNotes& trash,
                              const std::optional<AwaitedWrite>& awaited) const;

    // The selection when the search words change: ending a search while All Notes
    // shows results selects the one folder that holds the selected notes, or the
    // project folder.
    static Selection afterSearch(bool hasWords, const Selection& selection);

    // The note the detail pane opens in `layout`.
    std::optional<NotePath> shownNote(NotesLayout layout) const;

    friend bool operator==(const Selection& a, const Selection& b) = default;
};

// A selection and the awaited write that remains after reconciling.
struct Reconciliation {
    Selection selection;
    std::optional<AwaitedWrite> awaited;
    friend bool operator==(const Reconciliation&, const Reconciliation&) = default;
};

}  // namespace pennwick
