#pragma once

#include "core/markdown/WikiTargets.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/Paths.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pennwick {

// What an event changed in the set of note paths or images, which is all that wiki links
// resolve against. Taken before the event is applied and asked after it. Events that
// name their notes and images are checked by those names alone, so saving a note costs
// nothing in proportion to the project; an event about a folder can touch only what lies
// in that folder and below, so only that part is kept and compared. The targets are
// brought up to date by the same difference, never made anew from the whole project: a
// first read arrives in many batches, each of which would otherwise pay for all the
// notes before it.
class TargetChange {
public:
    TargetChange(const LibraryState& before, const LibraryEvent& event);

    // Adds to `targets` what the event added and removes what it removed; whether they
    // changed. `targets` held the state before the event.
    bool update(WikiTargets& targets, const LibraryState& after) const;

private:
    void note(const LibraryState& before, const LibraryEvent& event);
    // Calls `each` with every folder at or below `top` that the state knows.
    template <typename Each>
    static void walk(const LibraryState& state, const FolderPath& top, Each each);

    std::vector<std::pair<NotePath, bool>> notes_;  // each named note and whether it was there
    std::vector<std::pair<ImageFile, bool>> images_;
    std::vector<FolderPath> folders_;  // the tops of the folders read, gone or unreadable
    std::unordered_set<NotePath> notesBefore_;  // below those tops
    std::unordered_set<ImageFile> imagesBefore_;
};

}  // namespace pennwick
