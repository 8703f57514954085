#include "core/project-model/Selection.h"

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

}  // namespace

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

AwaitedWrite AwaitedWrite::followingMoves(const std::optional<AwaitedWrite>& current) const
{
    const Relocation* r = relocation();
    if (!r || !r->isNotes() || !current || current->kind() != Kind::focusing)
        return *this;
    const NotePath& focused = *current->note();
    for (const auto& [from, to] : r->noteMoves())
        if (from == focused || to == focused)
            return *this;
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

Selection Selection::make(FolderSelection folder, std::unordered_set<NotePath> notes, std::optional<NotePath> pinned)
{
    if (pinned && isRootRow(folder) && notes.contains(*pinned)) {
        const bool othersInRoot = std::all_of(notes.begin(), notes.end(), [&](const NotePath& n) {
            return n == *pinned || n.folder.isRoot();
        });
        if (othersInRoot)
            return Selection(std::move(folder), std::move(notes), std::move(pinned));
    }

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
    if (!result.erase(note))
        result.insert(note);
    return result;
}

std::unordered_set<NotePath> Selection::choosing(const NotePath& note) const
{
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

Selection Selection::afterSearch(bool hasWords, const Selection& selection)
{
    if (hasWords || selection.folder != FolderSelection::allNotes())
        return selection;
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
