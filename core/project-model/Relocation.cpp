/*
 * Works out where notes and folders end up after a planned move, and turns the plan around for
 * undo. Each query first checks which payload is held, because folderMove throws on a notes map.
 */
#include "core/project-model/Relocation.h"

namespace pennwick {

const Relocation::NoteMap& Relocation::noteMoves() const
{
    // Static, so the returned reference stays valid after the call.
    static const NoteMap none;
    const auto* moves = std::get_if<NoteMap>(&value_);
    return moves ? *moves : none;
}

bool Relocation::isIdentity() const
{
    if (isFolder())
        return folderMove().from == folderMove().to;
    for (const auto& [from, to] : noteMoves())
        if (!(from == to))
            return false;
    return true;
}

std::optional<Relocation> Relocation::inverted() const
{
    if (isIdentity())
        return std::nullopt;
    if (isFolder())
        return folder(folderMove().to, folderMove().from);
    // Needs distinct targets: emplace keeps the first entry for a key, so a second note with the
    // same target would be lost from the undo.
    NoteMap back;
    back.reserve(noteMoves().size());
    for (const auto& [from, to] : noteMoves())
        back.emplace(to, from);
    return notes(std::move(back));
}

std::optional<FolderPath> Relocation::movedFolder(const FolderPath& folder) const
{
    if (isNotes() || !folderMove().from.contains(folder))
        return std::nullopt;
    FolderPath moved = folderMove().to;
    // Swaps the leading components: moving a/b to c takes a/b/d to c/d, and a/b itself to c.
    moved.components.append(folder.components.mid(folderMove().from.components.size()));
    return moved;
}

std::optional<NotePath> Relocation::movedPath(const NotePath& note) const
{
    if (isFolder()) {
        // A note follows its folder and keeps its filename.
        auto folder = movedFolder(note.folder);
        if (!folder)
            return std::nullopt;
        return NotePath(std::move(*folder), note.filename);
    }
    const auto found = noteMoves().find(note);
    if (found == noteMoves().end())
        return std::nullopt;
    return found->second;
}

std::size_t Relocation::hash() const
{
    Hasher h;
    if (isNotes()) {
        h.add(0);
        // Dictionaries have no order: combine the entries' hashes commutatively.
        std::size_t sum = 0;
        for (const auto& [from, to] : noteMoves())
            sum += Hasher(from.hash()).add(to.hash()).result();
        h.add(sum);
    } else {
        h.add(1);
        h.add(folderMove().from.hash());
        h.add(folderMove().to.hash());
    }
    return h.result();
}

}  // namespace pennwick
