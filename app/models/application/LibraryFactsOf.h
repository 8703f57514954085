#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/project-models/LibraryFacts.h"

namespace pennwick {

// The library as the write rules read it.
class LibraryFactsOf final : public LibraryFacts {
public:
    explicit LibraryFactsOf(const Library& library) : library_(&library) {}
    LibraryState::Phase phase() const override { return library_->state().phase(); }
    FolderSelection selectedFolder() const override { return library_->selection().folder; }

private:
    const Library* library_;
};

}  // namespace pennwick
