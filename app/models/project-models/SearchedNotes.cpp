#include "app/models/project-models/SearchedNotes.h"

#include "platform/execution/Executor.h"
#include "platform/execution/RunOn.h"

#include <vector>

namespace pennwick {

namespace {

QCoro::Task<std::unordered_set<NotePath>> hashedOnPool(std::vector<NotePath> paths)
{
    std::unordered_set<NotePath> notes;
    co_await runOn(concurrentExecutor(), [&] {
        notes = std::unordered_set<NotePath>(paths.begin(), paths.end());
        paths = {};
    });
    co_return notes;
}

}  // namespace

QCoro::Task<std::unordered_set<NotePath>> searchedNotes(const LibraryState& state)
{
    std::vector<NotePath> paths;
    paths.reserve(state.notes().size());
    for (const auto& [path, entry] : state.notes())
        paths.push_back(path);
    return hashedOnPool(std::move(paths));
}

}  // namespace pennwick
