#include "core/project-model/FolderOverview.h"

namespace pennwick {

FolderOverview FolderOverview::from(const LibraryState& state)
{
    FolderOverview overview;
    overview.tree_ = state.sharedTree();
    overview.unreadable_ = state.unreadable();
    // The index holds only folders with notes, usually far fewer than all folders.
    overview.counts_.reserve(state.notesIn().size());
    for (const auto& [folder, paths] : state.notesIn())
        if (!paths.empty() && state.folders().contains(folder))
            overview.counts_.emplace(folder, static_cast<std::int64_t>(paths.size()));
    return overview;
}

const std::vector<FolderNode>& FolderOverview::tree() const
{
    static const std::vector<FolderNode> none;
    return tree_ ? *tree_ : none;
}

std::optional<std::int64_t> FolderOverview::noteCount(const FolderPath& folder) const
{
    if (auto it = counts_.find(folder); it != counts_.end())
        return it->second;
    return std::nullopt;
}

bool operator==(const FolderOverview& a, const FolderOverview& b)
{
    return equalNodes(a.tree_, b.tree_) && a.unreadable_ == b.unreadable_ && a.counts_ == b.counts_;
}

}  // namespace pennwick
