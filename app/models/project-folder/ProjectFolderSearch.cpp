#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/folder-search/FolderSearch.h"
#include "platform/execution/RunOn.h"

namespace pennwick {

QCoro::Task<SearchHits> ProjectFolder::search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken cancel)
{
    // Nothing to look for is answered at once, without waiting behind the folder's writes.
    if (!query.isActive() || notes.empty())
        co_return SearchHits{std::move(query), {}};
    const auto self = shared_from_this();
    const auto work = [&] {
        SearchHits hits = search_->search(query, notes, cancel);
        // Freed here rather than where the caller resumes: the set holds every note's path.
        notes = {};
        return hits;
    };
    co_return co_await runOn(*executor_, work);
}

}  // namespace pennwick
