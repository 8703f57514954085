#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/Paths.h"

#include <optional>
#include <vector>

namespace pennwick {

// How far one change of the library's state reached: single notes (and pictures), named
// here so that a listing can move just their rows, or further (a folder, the phase, a
// new project), when whoever shows the state takes it anew.
class LibraryChange {
public:
    // A change that may have touched anything.
    static LibraryChange whole() { return LibraryChange(std::nullopt); }
    // What applying the event reached.
    static LibraryChange of(const LibraryEvent& event);

    // The notes whose entries the change may have touched, when it touched nothing but
    // single notes; none for a change that reached further.
    const std::optional<std::vector<NotePath>>& notes() const { return notes_; }

    bool operator==(const LibraryChange&) const = default;

private:
    explicit LibraryChange(std::optional<std::vector<NotePath>> notes) : notes_(std::move(notes)) {}

    std::optional<std::vector<NotePath>> notes_;
};

}  // namespace pennwick
