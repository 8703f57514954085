/*
 * Keeps the window's folder row, selected notes and pin in step with a library that changes while
 * writes are under way. Selection::reconciled is the entry: without an awaited write it only
 * normalizes, otherwise it branches on the write's kind to select a new item, follow a move or go
 * on waiting. Its result pairs the selection with the write that is still to be awaited, which is
 * none once the wait is over. Inputs are left untouched; each step builds a new Selection.
 */
#include "core/project-model/Selection.h"

#include "core/project-model/LibraryState.h"

namespace pennwick {
namespace {

// The one folder that holds all of the notes; none for no notes or several folders.
std::optional<FolderPath> soleFolder(const std::unordered_set<NotePath>& notes)
{
    if (notes.empty())
        return std::nullopt;
    const FolderPath& first = notes.begin()->folder;
    if (!std::all_of(notes.begin(), notes.end(), [&](const NotePath& n) { return n.folder == first; }))
        return std::nullopt;
    return first;
}

bool isRootRow(const FolderSelection& folder) { return folder.folderPath() && folder.folderPath()->isRoot(); }

// Given to `normalized` where only the library may vouch for a note: a path found in the trash
// alone is then dropped.
const TrashNotes& emptyTrash()
{
    static const TrashNotes none;
    return none;
}

// X moved along with its ancestor `from` to `to`.
FolderPath rebased(const FolderPath& x, const FolderPath& from, const FolderPath& to)
{
    // Cuts the prefix by length without comparing it, so `x` must be `from` or lie inside it. With
    // `from` A/B, `to` C and `x` A/B/D, two components go and C/D results; `x` equal to `from`
    // gives `to`.
    return FolderPath(to.components + x.components.mid(from.components.size()));
}

// Whether the row is a folder that `from` contains: it moves along.
const FolderPath* movingRow(const FolderSelection& row, const FolderPath& from)
{
    const FolderPath* x = row.folderPath();
    return x && from.contains(*x) ? x : nullptr;
}

Reconciliation folderMove(const Selection& requested, const LibraryState& library, const FolderPath& from,
                          const FolderPath& to)
{
    // Both halves are needed: the old path gone and the new one present. A library that shows both
    // folders, or neither, still counts as waiting.
    const bool arrived = !library.folders().contains(from) && library.folders().contains(to);
    const FolderPath* moving = movingRow(requested.folder, from);

    if (!arrived) {
        // The old place may vanish before the new one is read: stay inside the moving
        // folder meanwhile rather than fall back to an ancestor.
        const Selection normalized = requested.normalized(library, emptyTrash());
        // A row inside the moving folder is kept as requested even if the library no longer lists
        // it; another row takes its normalized form. Notes start empty, since normalizing would
        // already have dropped those in transit.
        Selection waiting(moving ? requested.folder : normalized.folder, {}, normalized.pinned);
        for (const NotePath& n : requested.notes)
            if (waiting.folder.covers(n.folder) && (library.notes().contains(n) || from.contains(n.folder)))
                waiting.notes.insert(n);
        return {std::move(waiting), AwaitedWrite::moved(Relocation::folder(from, to))};
    }

    // Row and notes are rebased before normalizing, because the library now knows only the new
    // paths. Moving Work to Old/Work turns the row Work/Plans into Old/Work/Plans; a note left at
    // its former path would be dropped.
    Selection moved(moving ? FolderSelection::folder(rebased(*moving, from, to)) : requested.folder, {},
                    requested.pinned);
    for (const NotePath& n : requested.notes)
        moved.notes.insert(from.contains(n.folder) ? NotePath(rebased(n.folder, from, to), n.filename) : n);
    return {moved.normalized(library, emptyTrash()), std::nullopt};
}

// Sorts the moves into arrived and pending, so that a batch may show up piece by piece. Arrived
// notes are swapped for their new paths, and only the pending moves are awaited further.
Reconciliation noteMoves(const Selection& requested, const LibraryState& library, const Relocation::NoteMap& moves)
{
    Relocation::NoteMap pending;
    std::unordered_set<NotePath> notes = requested.notes;
    bool selectedArrived = false;
    bool selectedPending = false;
    for (const auto& [from, to] : moves) {
        // A move is pending while the old path is still listed or the new one is not yet.
        if (library.notes().contains(from) || !library.notes().contains(to)) {
            pending.emplace(from, to);
            selectedPending = selectedPending || requested.notes.contains(from);
        } else if (notes.erase(from)) {
            notes.insert(to);
            selectedArrived = true;
        }
    }
    // The window's own move takes the selection along: once every selected note has
    // reached its place, a destination the selected folder does not show is selected.
    FolderSelection folder = requested.folder;
    // If two selected notes go from A to B and one has arrived, the row stays at A. With both
    // there, `soleFolder` gives B and the row follows, unless it covers B already. Notes spread
    // over several folders leave the row alone.
    if (selectedArrived && !selectedPending)
        if (const std::optional<FolderPath> destination = soleFolder(notes); destination && !folder.covers(*destination))
            folder = FolderSelection::folder(*destination);
    // Must come after the row has switched: `normalized` drops notes the row does not cover, which
    // would include those that just arrived.
    Selection normalized = Selection(std::move(folder), std::move(notes), requested.pinned).normalized(library, emptyTrash());
    // A selected note whose move has not arrived yet stays selected under its old path.
    for (const auto& [from, to] : pending)
        if (requested.notes.contains(from) && normalized.folder.covers(from.folder))
            normalized.notes.insert(from);
    if (pending.empty())
        return {std::move(normalized), std::nullopt};
    return {std::move(normalized), AwaitedWrite::moved(Relocation::notes(std::move(pending)))};
}

}  // namespace

// Only `Note` stores a kind, as it serves both `created` and `focusing`; for the other two the
// alternative held in the variant tells.
AwaitedWrite::Kind AwaitedWrite::kind() const
{
    if (const Note* n = std::get_if<Note>(&value_))
        return n->kind;
    return std::holds_alternative<FolderPath>(value_) ? Kind::createdFolder : Kind::moved;
}

const NotePath* AwaitedWrite::note() const
{
    const Note* n = std::get_if<Note>(&value_);
    return n ? &n->path : nullptr;
}

std::optional<NoteStart> AwaitedWrite::start() const
{
    if (const Note* n = std::get_if<Note>(&value_))
        return n->start;
    return std::nullopt;
}

const FolderPath* AwaitedWrite::folder() const { return std::get_if<FolderPath>(&value_); }

const Relocation* AwaitedWrite::relocation() const { return std::get_if<Relocation>(&value_); }

// Yields to `current` only if this is a move of notes and `current` is focusing a note that is
// neither the start nor the end of one of the moves.
AwaitedWrite AwaitedWrite::followingMoves(const std::optional<AwaitedWrite>& current) const
{
    const Relocation* r = relocation();
    if (!r || !r->isNotes() || !current || current->kind() != Kind::focusing)
        return *this;
    const NotePath& focused = *current->note();
    for (const auto& [from, to] : r->noteMoves())
        if (from == focused || to == focused)
            return *this;
    // One write is awaited at a time, so keeping the focus request means this move is not awaited.
    return *current;
}

NotesLayout AwaitedWrite::layout(NotesLayout current) const
{
    switch (kind()) {
    case Kind::created:
    case Kind::focusing:
        return NotesLayout::list;
    case Kind::createdFolder:
    case Kind::moved:
        return current;
    }
    return current;
}

Selection Selection::withNote(FolderSelection folder, std::optional<NotePath> note)
{
    Selection s(std::move(folder));
    if (note)
        s.notes.insert(std::move(*note));
    return s;
}

// Tries three rows in turn: the project folder with its pin, the given row, then a row derived
// from the notes. The pin survives only in the first case.
Selection Selection::make(FolderSelection folder, std::unordered_set<NotePath> notes, std::optional<NotePath> pinned)
{
    if (pinned && isRootRow(folder) && notes.contains(*pinned)) {
        // With Daily/x pinned, selecting it beside notes of the project folder keeps the row and
        // the pin; adding a note from Work fails this test and loses the pin.
        const bool othersInRoot = std::all_of(notes.begin(), notes.end(), [&](const NotePath& n) {
            return n == *pinned || n.folder.isRoot();
        });
        if (othersInRoot)
            return Selection(std::move(folder), std::move(notes), std::move(pinned));
    }

    // True for an empty set as well, so a selection without notes keeps the row it was given.
    const bool fits = std::all_of(notes.begin(), notes.end(), [&](const NotePath& n) { return folder.covers(n.folder); });
    if (fits)
        return Selection(std::move(folder), std::move(notes));

    const std::optional<FolderPath> one = soleFolder(notes);
    return Selection(one ? FolderSelection::folder(*one) : FolderSelection::allNotes(), std::move(notes));
}

std::optional<NotePath> Selection::singleNote() const
{
    if (notes.size() != 1)
        return std::nullopt;
    return *notes.begin();
}

std::unordered_set<NotePath> Selection::toggling(const NotePath& note) const
{
    std::unordered_set<NotePath> result = notes;
    // `erase` returns 0 when the note was not selected, and only then is it added.
    if (!result.erase(note))
        result.insert(note);
    return result;
}

std::unordered_set<NotePath> Selection::choosing(const NotePath& note) const
{
    // A note that is already selected keeps the whole set instead of narrowing it to that note.
    if (notes.contains(note))
        return notes;
    return {note};
}

Selection Selection::pinning(const NotePath& note) const
{
    Selection s = *this;
    if (isRootRow(folder))
        s.pinned = note;
    return s;
}

Selection Selection::normalized(const LibraryState& library, const TrashNotes& trash) const
{
    FolderSelection row = folder;
    if (const FolderPath* f = folder.folderPath(); f && !library.folders().contains(*f)) {
        // The root is the fallback when no ancestor is known either.
        FolderPath known = FolderPath::root();
        const std::vector<FolderPath> ancestors = f->ancestors();
        // Read from the back so that the nearest ancestor is met first: with A/B/C gone but A/B
        // and A known, the row becomes A/B.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
            if (library.folders().contains(*it)) {
                known = *it;
                break;
            }
        }
        row = FolderSelection::folder(std::move(known));
    }

    // Judged by the row after the fallback, not by the requested folder.
    const std::optional<NotePath> pin = isRootRow(row) ? pinned : std::nullopt;
    std::unordered_set<NotePath> kept;
    for (const NotePath& n : notes) {
        // The pin excuses a note only from lying under the row; it must still exist in the library
        // or the trash. An empty `pin` equals no note.
        const bool known = library.notes().contains(n) || trash.contains(n);
        if (known && (row.covers(n.folder) || n == pin))
            kept.insert(n);
    }
    return Selection(std::move(row), std::move(kept), pin);
}

Reconciliation Selection::reconciled(const LibraryState& library, const TrashNotes& trash,
                                     const std::optional<AwaitedWrite>& awaited) const
{
    if (!awaited)
        return {normalized(library, trash), std::nullopt};

    switch (awaited->kind()) {
    case AwaitedWrite::Kind::created: {
        const NotePath& note = *awaited->note();
        Selection n = normalized(library, trash);
        if (!library.notes().contains(note))
            return {std::move(n), awaited};
        // `make` changes the row if it does not fit the new note, while the pin lets today's note
        // stay under the project folder.
        Selection made = make(n.folder, {note}, n.pinned).normalized(library, emptyTrash());
        if (made.singleNote() == note)
            return {std::move(made), AwaitedWrite::focusing(note, *awaited->start())};
        return {std::move(made), std::nullopt};
    }
    case AwaitedWrite::Kind::createdFolder: {
        const FolderPath& created = *awaited->folder();
        // The new folder is selected with no notes and no pin.
        if (library.folders().contains(created))
            return {Selection(FolderSelection::folder(created)), std::nullopt};
        return {normalized(library, trash), awaited};
    }
    case AwaitedWrite::Kind::focusing: {
        Selection n = normalized(library, trash);
        // The focus request lasts only while its note is the sole one selected; choosing another
        // note, or several, ends it.
        if (n.singleNote() == *awaited->note())
            return {std::move(n), awaited};
        return {std::move(n), std::nullopt};
    }
    case AwaitedWrite::Kind::moved: {
        const Relocation& relocation = *awaited->relocation();
        if (relocation.isFolder())
            return folderMove(*this, library, relocation.folderMove().from, relocation.folderMove().to);
        return noteMoves(*this, library, relocation.noteMoves());
    }
    }
    return {normalized(library, trash), std::nullopt};
}

Selection Selection::afterSearch(bool hasWords, const Selection& selection)
{
    if (hasWords || selection.folder != FolderSelection::allNotes())
        return selection;
    // The pin is not carried over. With no notes, or notes from several folders, the project
    // folder is selected and the notes are let go.
    if (const std::optional<FolderPath> one = soleFolder(selection.notes))
        return Selection(FolderSelection::folder(*one), selection.notes);
    return Selection(FolderSelection::folder(FolderPath::root()));
}

std::optional<NotePath> Selection::shownNote(NotesLayout layout) const
{
    if (layout == NotesLayout::board)
        return std::nullopt;
    return singleNote();
}

}  // namespace pennwick
