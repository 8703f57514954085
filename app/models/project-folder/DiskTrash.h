#pragma once

#include "app/models/project-folder/DiskWriting.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/WriteFailure.h"

#include <vector>

namespace pennwick {

// The trash on disk: ".trash" at the project's root, each item below it at its whole
// former path. Every item is tested before anything moves; what was done before a
// failure or a cancellation stays done, and the events end with the trash read afresh.
// A trash folder reached through a link, or one that is not a folder, is refused.
class DiskTrash {
public:
    explicit DiskTrash(const DiskWriting& disk) : disk_(disk) {}

    Expected<std::vector<TrashedItem>, WriteFailure> trash(const std::vector<ProjectItem>& items);
    Expected<void, WriteFailure> putBack(const std::vector<TrashedItem>& items);
    Expected<void, WriteFailure> deleteNow(const std::vector<ProjectItem>& items);
    Expected<void, WriteFailure> emptyTrash();

    // Every existing folder of the trash down to `folder` is a plain folder: a symbolic
    // link is never followed and, like a file in the way, refuses (notPermitted).
    Expected<void, WriteFailure> checkTrashPath(const FolderPath& folder) const;

private:
    // The item moved to `wished`, or to the first free name beside it; where it went.
    FileResult<ProjectItem> moveToFreeName(const ProjectItem& item, const ProjectItem& wished) const;
    // Emptied folders of the trash removed from the bottom up, up to one that holds anything.
    void removeEmptyFolders(const std::vector<FolderPath>& folders) const;
    Expected<void, WriteFailure> finish(std::vector<LibraryEvent>& events, const std::optional<AnyError>& error) const;

    const DiskWriting& disk_;
};

}  // namespace pennwick
