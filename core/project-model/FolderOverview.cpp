/*
 * Builds the folder sidebar's data from a LibraryState and then keeps it current in small steps.
 * `from` takes the tree, the unreadable folders and the note counts; `follow` later replaces the
 * first two only when they differ and patches single counts. The counts sit behind a shared
 * pointer that copies of an overview may hold too, so a write needs a map of its own first.
 */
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

bool FolderOverview::follow(const LibraryState& state)
{
    bool changed = false;
    if (!equalNodes(tree_, state.sharedTree())) {
        tree_ = state.sharedTree();
        changed = true;
    }
    if (unreadable_ != state.unreadable()) {
        unreadable_ = state.unreadable();
        changed = true;
    }
    // The counts may be shared with a copy of this overview, which keeps what it showed.
    std::shared_ptr<LibraryState::NoteCounts> own;
    // Called only once a count really differs, so a pass without changes copies nothing. The first
    // call writes in place when this overview is the sole holder and clones otherwise. Later calls
    // must reuse `own`: it is a second reference, so the use count would no longer be 1.
    const auto counts = [&]() -> LibraryState::NoteCounts& {
        if (!own) {
            own = counts_ && counts_.use_count() == 1 ? std::const_pointer_cast<LibraryState::NoteCounts>(counts_)
                                                      : std::make_shared<LibraryState::NoteCounts>(this->counts());
            counts_ = own;
        }
        return *own;
    };
    const FolderPath* last = nullptr;
    for (const NotePath& note : state.touchedNotes()) {
        // A folder's notes come together: its count is looked at once for a run of them.
        if (last && *last == note.folder)
            continue;
        last = &note.folder;
        const auto held = state.notesIn().find(note.folder);
        const std::int64_t now = held == state.notesIn().end() ? 0 : std::int64_t(held->second.size());
        const std::optional<std::int64_t> was = noteCount(note.folder);
        if (now == was.value_or(0))
            continue;
        // Erased rather than stored as 0, so that `noteCount` gives none: a folder going from 2
        // notes to 0 loses its entry.
        if (now == 0)
            counts().erase(note.folder);
        else
            counts()[note.folder] = now;
        changed = true;
    }
    return changed;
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
    // A shared map settles the counts without a walk through them; a null one equals an empty one.
    return equalNodes(a.tree_, b.tree_) && a.unreadable_ == b.unreadable_ &&
           (a.counts_ == b.counts_ || a.counts() == b.counts());
}

}  // namespace pennwick
