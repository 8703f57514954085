/*
 * Keeps a project's link targets and its set of rewritable notes in step with each other.
 * Construction fills both from full listings, follow replays later touches onto both, and the two
 * static functions hand out const views. Trashed notes are still passed to the targets but kept
 * out of the note set.
 */
#include "app/models/organizer/PlanTargets.h"

namespace pennwick {

PlanTargets::PlanTargets(const std::vector<NotePath>& paths, const std::unordered_set<ImageFile>& images)
    : targets(paths, images)
{
    notes.reserve(paths.size());
    for (const NotePath& path : paths)
        if (!path.folder.isInTrash())
            notes.insert(path);
}

void PlanTargets::follow(const TouchedSince::Taken& touched)
{
    // In the order they were touched: the last word on a path is whether it is there now.
    for (const auto& [path, held] : touched.notes) {
        if (held) {
            targets.addNote(path);
            if (!path.folder.isInTrash())
                notes.insert(path);
        } else {
            targets.removeNote(path);
            notes.erase(path);
        }
    }
    for (const auto& [image, held] : touched.images) {
        if (held)
            targets.addImage(image);
        else
            targets.removeImage(image);
    }
}

std::shared_ptr<const WikiTargets> PlanTargets::targetsOf(const std::shared_ptr<PlanTargets>& plan)
{
    // Points at the member but counts references on the plan, so a view keeps the whole plan
    // alive.
    return std::shared_ptr<const WikiTargets>(plan, &plan->targets);
}

std::shared_ptr<const LinkRewriting::NoteSet> PlanTargets::notesOf(const std::shared_ptr<PlanTargets>& plan)
{
    return std::shared_ptr<const LinkRewriting::NoteSet>(plan, &plan->notes);
}

}  // namespace pennwick
