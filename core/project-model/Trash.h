#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What one reading of the ".trash" folder found.
struct TrashContents {
    std::unordered_set<FolderPath> folders;  // at any depth, the trash folder itself excluded
    std::vector<NoteEntry> notes;

    static TrashContents empty() { return {}; }
    friend bool operator==(const TrashContents&, const TrashContents&) = default;
};

// The trash as the library holds it, keyed by paths inside ".trash".
struct TrashState {
    std::unordered_map<NotePath, NoteEntry> notes;
    std::unordered_set<FolderPath> folders;

    friend bool operator==(const TrashState&, const TrashState&) = default;
};

}  // namespace pennwick
