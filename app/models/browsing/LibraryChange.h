#pragma once

#include "core/project-model/Paths.h"

#include <optional>
#include <vector>

namespace pennwick {

// How far one change of the library's state reached: the notes whose entries came, went
// or changed, named here so that a listing can move just their rows; or anything (a new
// project), when whoever shows the state takes it anew. Folders, the phase and the rest
// of the state are not named: whoever shows them looks again.
class LibraryChange {
public:
    // A change that may have touched anything.
    static LibraryChange whole() { return LibraryChange(std::nullopt); }
    // A change whose notes were these (a note may come more than once).
    static LibraryChange touching(std::vector<NotePath> notes) { return LibraryChange(std::move(notes)); }

    // The notes whose entries the change may have touched; none for a change that may
    // have touched anything.
    const std::optional<std::vector<NotePath>>& notes() const { return notes_; }

    bool operator==(const LibraryChange&) const = default;

private:
    explicit LibraryChange(std::optional<std::vector<NotePath>> notes) : notes_(std::move(notes)) {}

    std::optional<std::vector<NotePath>> notes_;
};

}  // namespace pennwick
