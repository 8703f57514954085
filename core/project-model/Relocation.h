#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/WriteAction.h"

#include <optional>
#include <unordered_map>
#include <variant>

namespace pennwick {

// One planned move or rename: several notes, or one folder with everything below it.
class Relocation {
public:
    using NoteMap = std::unordered_map<NotePath, NotePath>;
    struct FolderMove {
        FolderPath from;
        FolderPath to;
        friend bool operator==(const FolderMove&, const FolderMove&) = default;
    };

    static Relocation notes(NoteMap moves) { return Relocation(std::move(moves)); }
    static Relocation folder(FolderPath from, FolderPath to) { return Relocation(FolderMove{std::move(from), std::move(to)}); }

    bool isNotes() const { return std::holds_alternative<NoteMap>(value_); }
    bool isFolder() const { return !isNotes(); }
    // The notes payload; empty for a folder relocation.
    const NoteMap& noteMoves() const;
    const FolderMove& folderMove() const { return std::get<FolderMove>(value_); }

    // The write action that names this relocation's undo and its failure.
    WriteAction action() const;

    // Nothing changes place; an empty notes map is an identity.
    bool isIdentity() const;
    // The relocation that undoes this one; none for an identity. The values of a notes
    // map are distinct (every plan makes them so), which lets the map be turned around.
    std::optional<Relocation> inverted() const;
    // Where a note is afterwards; none when it does not move.
    std::optional<NotePath> movedPath(const NotePath& note) const;
    // Where a folder is after a folder relocation (the folder moved or one below it);
    // none when it does not move. A notes relocation moves no folder.
    std::optional<FolderPath> movedFolder(const FolderPath& folder) const;

    std::size_t hash() const;
    friend bool operator==(const Relocation& a, const Relocation& b) { return a.value_ == b.value_; }

private:
    explicit Relocation(NoteMap m) : value_(std::move(m)) {}
    explicit Relocation(FolderMove f) : value_(std::move(f)) {}
    std::variant<NoteMap, FolderMove> value_;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::Relocation);
