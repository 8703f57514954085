#pragma once

#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/LibraryFacts.h"
#include "app/models/project-models/Project.h"

namespace pennwick {

// How the project is to be shown and whether the user may change it now. It keeps no
// state: every answer is read from the project, the library and the writes, so copies
// agree, and a view re-asks when Project::stateChanged, FolderWrites::currentChanged or
// the library's phase or selection change. GUI thread only.
class WriteCheck {
public:
    WriteCheck(const Project& project, const LibraryFacts& library, const FolderWrites& writes)
        : project_(&project), library_(&library), writes_(&writes)
    {
    }

    // An open project whose folder the library can no longer read is shown as unavailable.
    ProjectState projectState() const;
    // An open, writable project with a port. A write asked for while another runs needs no
    // more: it waits its turn behind the running one.
    bool mayWrite() const;
    // A new note, folder or today's note in the selected folder: anywhere but the Trash.
    bool mayCreateNote() const;
    // Moving, renaming, trashing: once the library has read the project.
    bool mayOrganize() const;

    // The same with no write running: what menus, buttons and drops offer.
    bool canWrite() const;
    bool canCreateNote() const;
    bool canOrganize() const;

private:
    const Project* project_;
    const LibraryFacts* library_;
    const FolderWrites* writes_;
};

}  // namespace pennwick
