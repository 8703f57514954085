/*
 * Plans moves and trashing from the library's state, which it only reads; the results are paths,
 * steps, questions or failures for a caller to act on. moveItems sorts a selection into notes and
 * folders and passes it to moveNotes or moveFolder, which both check the destination's names
 * through takenNames. The resulting Relocation can be cut into steps by RelocationStep::steps,
 * which deals with the open note first.
 */
#include "core/organizing/Organizing.h"

#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {

std::size_t NoteMove::hash() const { return Hasher(from.hash()).add(to.hash()).result(); }

bool operator==(const TrashQuestion& a, const TrashQuestion& b)
{
    return a.kind_ == b.kind_ && text::equal(a.name_, b.name_) && a.count_ == b.count_;
}

bool ProjectItems::matches(const ProjectItem& item, const NotePath& note)
{
    if (const NotePath* itemNote = item.noteIf())
        return *itemNote == note;
    // Relies on an item being either a note or a folder: once noteIf is null, folderIf is used
    // unchecked.
    return item.folderIf()->contains(note.folder);
}

// A folder moves in a single step. Notes take up to two: with a, b and c moving and b open, the
// steps are b, then a and c together. No moving notes give no steps.
std::vector<RelocationStep> RelocationStep::steps(const Relocation& relocation, const std::optional<NotePath>& openNote)
{
    std::vector<RelocationStep> steps;
    if (relocation.isFolder()) {
        const auto& [from, to] = relocation.folderMove();
        RelocationStep step;
        step.moves.emplace(ProjectItem::folder(from), ProjectItem::folder(to));
        if (openNote) {
            // When movedPath has no answer for the open note, the step goes ahead without one.
            if (auto moved = relocation.movedPath(*openNote))
                step.openNote = NoteMove{*openNote, std::move(*moved)};
        }
        steps.push_back(std::move(step));
        return steps;
    }
    // A copy, because the open note is taken out of it below.
    Relocation::NoteMap rest = relocation.noteMoves();
    if (openNote) {
        if (auto found = rest.find(*openNote); found != rest.end()) {
            RelocationStep first;
            first.moves.emplace(ProjectItem::note(found->first), ProjectItem::note(found->second));
            first.openNote = NoteMove{found->first, found->second};
            steps.push_back(std::move(first));
            // Erased last, since found is still read for the step above.
            rest.erase(found);
        }
    }
    if (!rest.empty()) {
        RelocationStep step;
        for (auto& [from, to] : rest)
            step.moves.emplace(ProjectItem::note(from), ProjectItem::note(to));
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace pennwick

namespace pennwick {
namespace {

// Case folding makes "Plan.md" and "plan.md" the same name in the clash checks.
std::unordered_set<QString> folded(const QStringList& names)
{
    std::unordered_set<QString> result;
    result.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        result.insert(text::caseFold(name));
    return result;
}

}  // namespace

// Folders come first in the order the state gives them, then the notes, sorted among themselves.
// Both kinds share one list, so a note can clash with a folder.
QStringList Organizing::takenNames(const FolderPath& folder, const LibraryState& state)
{
    QStringList names;
    // The name is read unchecked, so subfolders must not return a folder without one.
    for (const FolderPath& child : state.subfolders(folder))
        names.append(*child.name());
    if (const auto notes = state.notesIn().find(folder); notes != state.notesIn().end()) {
        QStringList files;
        for (const NoteEntry& entry : notes->second)
            files.append(entry.path.filename);
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return text::less(a, b); });
        names.append(files);
    }
    return names;
}

// All or nothing: one clash fails the whole move. The map is empty when every note is already in
// the destination.
Expected<std::unordered_map<NotePath, NotePath>, WriteFailure>
Organizing::moveNotes(const std::unordered_set<NotePath>& notes, const FolderPath& destination, const LibraryState& state)
{
    if (!state.folders().contains(destination))
        return Unexpected(WriteFailure::missing);
    std::vector<NotePath> moving;
    for (const NotePath& note : notes)
        if (!(note.folder == destination))
            moving.push_back(note);
    std::sort(moving.begin(), moving.end());

    const std::unordered_set<QString> taken = folded(takenNames(destination, state));
    std::unordered_set<QString> arriving;
    std::unordered_map<NotePath, NotePath> moves;
    for (const NotePath& note : moving) {
        const QString name = text::caseFold(note.filename);
        // The second test catches two moving notes that clash with each other, such as "Plan.md"
        // and "plan.md" from different folders, when neither name is taken yet.
        if (taken.contains(name) || !arriving.insert(name).second)
            return Unexpected(WriteFailure::nameTaken);
        moves.emplace(note, NotePath(destination, note.filename));
    }
    return moves;
}

// Has three outcomes: a failure, an empty value when the folder is already in the destination, or
// its new path.
Expected<std::optional<FolderPath>, WriteFailure>
Organizing::moveFolder(const FolderPath& folder, const FolderPath& destination, const LibraryState& state)
{
    if (!state.folders().contains(destination))
        return Unexpected(WriteFailure::missing);
    auto target = folder.movedInto(destination);
    if (!target)
        return Unexpected(target.error());
    if (auto allowed = ProjectItem::folder(folder).checkMove(ProjectItem::folder(*target)); !allowed)
        return Unexpected(allowed.error());
    // Must come before the name check, which would find the folder's own name in its parent and
    // report it as taken.
    if (folder.parent() == destination)
        return std::optional<FolderPath>();
    if (folded(takenNames(destination, state)).contains(text::caseFold(*target->name())))
        return Unexpected(WriteFailure::nameTaken);
    return std::optional<FolderPath>(std::move(*target));
}

// Handles either notes alone or exactly one folder. A mixed or empty selection, several folders,
// or anything in the Trash gives none, as does a move that fails or changes nothing; the reason
// for a failure is not passed on.
std::optional<Relocation> Organizing::moveItems(const std::vector<ProjectItem>& items, const FolderSelection& target,
                                                const LibraryState& state)
{
    const FolderPath* destination = target.folderPath();
    if (!destination)
        return std::nullopt;
    std::unordered_set<NotePath> notes;
    std::vector<FolderPath> folders;
    for (const ProjectItem& item : items) {
        if (item.isInTrash())
            return std::nullopt;
        if (const NotePath* note = item.noteIf())
            notes.insert(*note);
        else
            folders.push_back(*item.folderIf());
    }
    if (!notes.empty() && folders.empty()) {
        auto moves = moveNotes(notes, *destination, state);
        if (!moves || moves->empty())
            return std::nullopt;
        return Relocation::notes(std::move(*moves));
    }
    if (notes.empty() && folders.size() == 1) {
        auto moved = moveFolder(folders.front(), *destination, state);
        // The outer test is for failure, the inner one for a folder that is already in place.
        if (!moved || !*moved)
            return std::nullopt;
        return Relocation::folder(folders.front(), std::move(**moved));
    }
    return std::nullopt;
}

// Stops at the first item that may not be trashed and returns its failure; an empty list passes.
Expected<void, WriteFailure> Organizing::checkTrashable(const std::vector<ProjectItem>& items)
{
    for (const ProjectItem& item : items)
        if (auto checked = item.checkTrashable(); !checked)
            return checked;
    return {};
}

// Asks only when some folder in the selection holds notes; notes alone or empty folders go at
// once.
TrashStep Organizing::trashStep(const std::vector<ProjectItem>& items, const LibraryState& state)
{
    std::optional<TrashQuestion> question;
    for (const ProjectItem& item : items) {
        const FolderPath* folder = item.folderIf();
        if (!folder)
            continue;
        std::int64_t count = 0;
        // Notes are listed under their own folder, so the count adds up every listed folder that
        // this one contains.
        for (const auto& [held, notes] : state.notesIn())
            if (folder->contains(held))
                count += static_cast<std::int64_t>(notes.size());
        if (count > 0) {
            question = TrashQuestion::folder(folder->name().value_or(QString()), count);
            break;
        }
    }
    if (!question)
        return TrashStep::now();
    if (items.size() == 1)
        return TrashStep::ask(std::move(*question));
    // With several items the folder's question only shows that asking is needed. One note and a
    // folder of three notes ask about 2 items, not 4.
    return TrashStep::ask(TrashQuestion::items(static_cast<std::int64_t>(items.size())));
}

// None when two known notes differ in colour, and also when the state knows none of them. Unknown
// notes are skipped and have no say.
std::optional<NoteColor> Organizing::sharedColor(const std::unordered_set<NotePath>& notes, const LibraryState& state)
{
    std::optional<NoteColor> shared;
    for (const NotePath& note : notes) {
        const NoteEntry* entry = state.notes().find(note);
        if (!entry)
            continue;
        if (shared && *shared != entry->color)
            return std::nullopt;
        shared = entry->color;
    }
    return shared;
}

}  // namespace pennwick
