#include "app/models/browsing/TargetChange.h"

namespace pennwick {

bool followTouched(WikiTargets& targets, const LibraryState& after)
{
    bool changed = false;
    // Adding or removing a target already in place costs one lookup and changes nothing.
    for (const NotePath& path : after.touchedNotes())
        changed = (after.notes().contains(path) ? targets.addNote(path) : targets.removeNote(path)) || changed;
    for (const ImageFile& image : after.touchedImages())
        changed = (after.images().contains(image) ? targets.addImage(image) : targets.removeImage(image)) || changed;
    return changed;
}

void TouchedSince::follow(const LibraryState& after)
{
    if (!kept_ || taken_.whole)
        return;
    if (taken_.notes.size() + taken_.images.size() + after.touchedNotes().size() + after.touchedImages().size()
        > mostKept) {
        restart();
        return;
    }
    for (const NotePath& path : after.touchedNotes())
        taken_.notes.emplace_back(path, after.notes().contains(path));
    for (const ImageFile& image : after.touchedImages())
        taken_.images.emplace_back(image, after.images().contains(image));
}

void TouchedSince::restart()
{
    taken_ = Taken();
}

TouchedSince::Taken TouchedSince::take()
{
    kept_ = true;
    Taken taken = std::move(taken_);
    taken_ = Taken();
    taken_.whole = false;
    return taken;
}

}  // namespace pennwick
