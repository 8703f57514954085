#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/Paths.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pennwick {

// Whether an event changed the set of note paths or images, which is all that wiki
// links resolve against. Taken before the event is applied and asked after it. Events
// that name their notes and images are checked by those names alone, so saving a note
// costs nothing in proportion to the project; events about whole folders keep the old
// sets and compare them.
class TargetChange {
public:
    TargetChange(const LibraryState& before, const LibraryEvent& event);

    bool happened(const LibraryState& after) const;

private:
    void note(const LibraryState& before, const LibraryEvent& event);

    std::vector<std::pair<NotePath, bool>> notes_;  // each named note and whether it was there
    std::vector<std::pair<ImageFile, bool>> images_;
    bool wide_ = false;
    std::unordered_set<NotePath> notesBefore_;  // kept only for wide events
    std::unordered_set<ImageFile> imagesBefore_;
};

}  // namespace pennwick
