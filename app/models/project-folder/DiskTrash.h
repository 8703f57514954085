#pragma once

#include "app/models/project-folder/DiskWriting.h"
#include "app/models/project-folder/RelocationRecord.h"
#include "app/models/project-folder/TrashIntent.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/WriteFailure.h"

#include <vector>

namespace pennwick {

// The trash on disk: ".trash" at the project's root, each item below it at its whole
// former path. Every item is tested before anything moves; what was done before a
// failure or a cancellation stays done, and the events end with the trash read afresh.
// A trash folder reached through a link, or one that is not a folder, is refused.
//
// While a move to the trash or a put back runs, its intent stays in `record` (when one is
// given), so that a program stopped midway has the rest done at the next opening.
class DiskTrash {
public:
    explicit DiskTrash(const DiskWriting& disk, const RelocationRecord* record = nullptr)
        : disk_(disk), record_(record)
    {
    }

    Expected<std::vector<TrashedItem>, WriteFailure> trash(const std::vector<ProjectItem>& items);
    Expected<void, WriteFailure> putBack(const std::vector<TrashedItem>& items);
    Expected<void, WriteFailure> deleteNow(const std::vector<ProjectItem>& items);
    Expected<void, WriteFailure> emptyTrash();

    // Finishes what a stopped program left of a move to the trash or a put back: the items
    // still at their start move, and the pictures do what they would have done. How many
    // items moved now; a failure keeps what was done before it.
    Expected<std::int64_t, WriteFailure> complete(const TrashIntent& intent);

    // Every existing folder of the trash down to `folder` is a plain folder: a symbolic
    // link is never followed and, like a file in the way, refuses (notPermitted).
    Expected<void, WriteFailure> checkTrashPath(const FolderPath& folder) const;

private:
    Expected<void, WriteFailure> checkTrashing(const std::vector<ProjectItem>& items) const;
    Expected<void, WriteFailure> checkPuttingBack(const std::vector<TrashedItem>& items) const;
    // Written before the first item moves; a record that cannot be written is logged.
    void keepIntent(const TrashIntent& intent) const;
    // The item moved to `wished`, or to the first free name beside it; where it went.
    FileResult<ProjectItem> moveToFreeName(const ProjectItem& item, const ProjectItem& wished) const;
    // Emptied folders of the trash removed from the bottom up, up to one that holds anything.
    void removeEmptyFolders(const std::vector<FolderPath>& folders) const;
    Expected<void, WriteFailure> finish(std::vector<LibraryEvent>& events, const std::optional<AnyError>& error) const;

    const DiskWriting& disk_;
    const RelocationRecord* record_;
};

}  // namespace pennwick
