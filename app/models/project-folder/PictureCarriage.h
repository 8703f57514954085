#pragma once

#include "app/models/project-folder/DiskWriting.h"
#include "core/organizing/ImageRelocation.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The pictures that moving notes show, carried along with them: surveyed while every
// note is still in place, then copied or moved once the notes have gone.
class PictureCarriage {
public:
    explicit PictureCarriage(const DiskWriting& disk) : disk_(disk) {}

    // Notes, wherever they lie, that keep the pictures they show where they are: their
    // links to a carried picture would not follow it. Asked only once a picture is to go.
    using Keepers = std::function<std::unordered_set<NotePath>()>;

    // `moving`: each note about to move, by its former place, to its destination folder;
    // `oneByOne`: those moved as items of their own; `arrived`: moving notes that an earlier
    // step of the same relocation already took to their new places, where they are read.
    // Fails with nameTaken when a picture could not arrive.
    Expected<ImageCarriage, WriteFailure> survey(const std::unordered_map<NotePath, FolderPath>& moving,
                                                 const std::unordered_set<NotePath>& oneByOne,
                                                 const Keepers& keepers = {},
                                                 const std::unordered_map<NotePath, NotePath>& arrived = {}) const;

    // Every note of the project outside hidden folders (so outside the trash), for a
    // change no link rewriting follows.
    std::unordered_set<NotePath> everyNote() const;

    // Carries the plan out, adding the events of what changed and, to `moved`, the
    // pictures that left their places; stops at the first step that fails, keeping what
    // was done before it.
    FileResult<void> carry(const ImagePlan& plan, std::vector<LibraryEvent>& events,
                           std::vector<ImageTransfer>* moved = nullptr) const;

    // The pictures the survey may carry, for the link search.
    static std::vector<ImageFile> pictures(const ImageCarriage& carriage);

private:
    // None when the name is not a plain file.
    std::optional<NoteRead> noteRead(const NotePath& note) const;
    ImageArrival arrival(const ImageTransfer& transfer) const;
    void announce(const std::unordered_set<FolderPath>& changed, std::vector<LibraryEvent>& events) const;

    const DiskWriting& disk_;
};

}  // namespace pennwick
