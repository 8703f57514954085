#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/WriteAction.h"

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
    const NoteMap& noteMoves() const { return std::get<NoteMap>(value_); }
    const FolderMove& folderMove() const { return std::get<FolderMove>(value_); }

    // The write action that names this relocation's undo and its failure.
    WriteAction action() const;

    std::size_t hash() const;
    friend bool operator==(const Relocation& a, const Relocation& b) { return a.value_ == b.value_; }

private:
    explicit Relocation(NoteMap m) : value_(std::move(m)) {}
    explicit Relocation(FolderMove f) : value_(std::move(f)) {}
    std::variant<NoteMap, FolderMove> value_;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::Relocation);
