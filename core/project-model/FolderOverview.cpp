#include "core/project-model/FolderOverview.h"

namespace pennwick {

FolderOverview FolderOverview::from(const LibraryState& state)
{
    FolderOverview overview;
    overview.tree_ = state.sharedTree();
    overview.unreadable_ = state.unreadable();
    overview.counts_ = state.noteCounts();
    return overview;
}

const std::vector<FolderNode>& FolderOverview::tree() const
{
    static const std::vector<FolderNode> none;
    return tree_ ? *tree_ : none;
}

const LibraryState::NoteCounts& FolderOverview::counts() const
{
    static const LibraryState::NoteCounts none;
    return counts_ ? *counts_ : none;
}

std::optional<std::int64_t> FolderOverview::noteCount(const FolderPath& folder) const
{
    if (auto it = counts().find(folder); it != counts().end())
        return it->second;
    return std::nullopt;
}

bool operator==(const FolderOverview& a, const FolderOverview& b)
{
    return equalNodes(a.tree_, b.tree_) && a.unreadable_ == b.unreadable_ &&
           (a.counts_ == b.counts_ || a.counts() == b.counts());
}

}  // namespace pennwick
