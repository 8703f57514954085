#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/LibraryState.h"

namespace pennwick {

// What the write rules read of the library: how far its reading of the project got, and
// which folder the sidebar has selected. The library implements it and announces changes
// of both through its own notifications.
class LibraryFacts {
public:
    virtual ~LibraryFacts() = default;
    virtual LibraryState::Phase phase() const = 0;
    virtual FolderSelection selectedFolder() const = 0;
};

}  // namespace pennwick
