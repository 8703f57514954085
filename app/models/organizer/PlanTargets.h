#pragma once

#include "app/models/browsing/TargetChange.h"
#include "core/markdown/WikiTargets.h"
#include "core/organizing/LinkRewriting.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The project's notes and pictures as a move's link rewriting sees them: its wiki targets
// and the notes whose links may be rewritten (those outside the trash). Kept from one
// move to the next and brought up to date from what the library touched meanwhile, so
// that a move costs what changed since the last rather than the whole project; made
// anew from the library's notes when nothing was kept.
struct PlanTargets {
    WikiTargets targets;
    LinkRewriting::NoteSet notes;

    PlanTargets(const std::vector<NotePath>& paths, const std::unordered_set<ImageFile>& images);
    void follow(const TouchedSince::Taken& touched);

    // Shared with the rewriting, which never changes them.
    static std::shared_ptr<const WikiTargets> targetsOf(const std::shared_ptr<PlanTargets>& plan);
    static std::shared_ptr<const LinkRewriting::NoteSet> notesOf(const std::shared_ptr<PlanTargets>& plan);
};

}  // namespace pennwick
