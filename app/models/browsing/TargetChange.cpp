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

}  // namespace pennwick
