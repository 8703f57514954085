/*
 * Prepares a project's notes for a search and finds the text matches among its hits. What comes
 * from the library's state is copied on the calling thread; hashing and matching run on the shared
 * pool while the coroutine is suspended. The coroutines own their input by value, apart from the
 * hits, so the lambdas on the pool can refer to it.
 */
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
        // Destroyed on the pool thread, as freeing tens of thousands of paths takes time too.
        paths = {};
    });
    co_return notes;
}

QCoro::Task<std::unordered_set<NotePath>> entriesHashedOnPool(std::shared_ptr<const std::vector<NoteEntry>> entries)
{
    std::unordered_set<NotePath> notes;
    co_await runOn(concurrentExecutor(), [&] {
        notes.reserve(entries->size());
        for (const NoteEntry& entry : *entries)
            notes.insert(entry.path);
        // Frees the entries here if this was the last share; another holder keeps them alive.
        entries.reset();
    });
    co_return notes;
}

}  // namespace

SearchedProject SearchedProject::of(const LibraryState& state, const NoteSort& sort, std::uint64_t revision)
{
    auto notes = std::make_shared<std::vector<NoteEntry>>();
    notes->reserve(state.notes().size());
    for (const auto& [path, entry] : state.notes())
        notes->push_back(entry);
    return SearchedProject{std::move(notes), sort, state.collationLocale(), revision};
}

// Not a coroutine itself: the state is read before this returns, so the reference need not outlive
// the call.
QCoro::Task<std::unordered_set<NotePath>> searchedNotes(const LibraryState& state)
{
    std::vector<NotePath> paths;
    paths.reserve(state.notes().size());
    for (const auto& [path, entry] : state.notes())
        paths.push_back(path);
    return hashedOnPool(std::move(paths));
}

QCoro::Task<std::unordered_set<NotePath>> searchedNotes(std::shared_ptr<const std::vector<NoteEntry>> notes)
{
    return entriesHashedOnPool(std::move(notes));
}

QCoro::Task<std::shared_ptr<const SearchTextMatches>> textMatches(SearchedProject project, SearchQuery query,
                                                                  const std::unordered_set<NotePath>& hits)
{
    std::shared_ptr<const SearchTextMatches> matches;
    co_await runOn(concurrentExecutor(), [&] {
        matches = std::make_shared<const SearchTextMatches>(SearchTextMatches::make(
            *project.notes, hits, query, project.sort, project.locale, project.revision));
        project.notes.reset();
    });
    co_return matches;
}

}  // namespace pennwick
