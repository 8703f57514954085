#pragma once

#include "core/project-model/LibraryState.h"
#include "core/project-model/Paths.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// What the folder sidebar shows of the project: the tree, the folders that cannot be
// listed and how many notes each folder holds of its own.
class FolderOverview {
public:
    static FolderOverview empty() { return FolderOverview(); }
    static FolderOverview from(const LibraryState& state);

    // Brings the overview, which showed the state before its last `apply`, in line with
    // it: the counts of the folders of the notes that apply touched, not every folder's.
    // Whether the overview changed.
    bool follow(const LibraryState& state);

    const std::vector<FolderNode>& tree() const;
    // The same tree as shared with the state and the overviews before it: comparing two
    // is quick where they share it.
    const FolderNode::Nodes& sharedTree() const { return tree_; }
    const std::unordered_set<FolderPath>& unreadable() const { return unreadable_; }
    // Only folders with notes of their own have an entry.
    const LibraryState::NoteCounts& counts() const;

    // The folder's own notes; none, not 0, when it holds none.
    std::optional<std::int64_t> noteCount(const FolderPath& folder) const;

    friend bool operator==(const FolderOverview& a, const FolderOverview& b);

private:
    FolderOverview() = default;

    FolderNode::Nodes tree_;
    std::unordered_set<FolderPath> unreadable_;
    std::shared_ptr<const LibraryState::NoteCounts> counts_;
};

}  // namespace pennwick
