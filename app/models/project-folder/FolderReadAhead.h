#pragma once

#include "app/models/project-folder/FolderReader.h"
#include "platform/execution/CancelToken.h"

#include <functional>
#include <memory>

namespace pennwick {

// Reads the folders a walk will ask for next on the shared pool while the walk settles
// the ones before them, and hands the scans back in the order the folders were added.
// A folder no worker has started yet is read by the walk itself when it gets there, so
// the walk never waits for a pool that is busy with other work. Used by one thread.
class FolderReadAhead {
public:
    FolderReadAhead(std::shared_ptr<RootedFolder> folder, CancelToken cancel);
    // Lists each folder with `list`, on the walk's thread or a reader's.
    using Lister = std::function<FolderScan(const FolderPath&, const FolderReader::NotesSoFar&)>;
    FolderReadAhead(Lister list, CancelToken cancel);
    // Folders still queued are dropped; a read under way finishes unseen.
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    void add(const FolderPath& folder);
    // The scan of the first added folder not yet taken; there must be one. When the walk
    // reads that folder itself, its notes reach `soFar` as they are read.
    FolderScan next(const FolderReader::NotesSoFar& soFar = {});

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace pennwick
