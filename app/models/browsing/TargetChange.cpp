#include "app/models/browsing/TargetChange.h"

namespace pennwick {

bool followTouched(WikiTargets& targets, const LibraryState& after)
{
    bool changed = false;
    // Adding or removing a target already in place costs one lookup and changes nothing.
    // A note is held by the table's own entry, its latest: the targets keep no entry the
    // table let go of.
    for (const NotePath& path : after.touchedNotes()) {
        const SharedEntry entry = after.notes().held(path);
        changed = (entry ? targets.addNote(entry) : targets.removeNote(path)) || changed;
    }
    for (const ImageFile& image : after.touchedImages())
        changed = (after.images().contains(image) ? targets.addImage(image) : targets.removeImage(image)) || changed;
    return changed;
}

}  // namespace pennwick
