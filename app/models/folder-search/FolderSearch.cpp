/*
 * Answers a search from the content index when it can, and otherwise by reading the notes. Both
 * search and the relocation lookup go through indexHits, which asks the index, maps the paths it
 * names back to notes and, when no note remains, lets a probe decide whether the empty result can
 * be believed. An empty optional means the index gave no usable answer; an empty set is a real
 * answer of no notes. The state kept between calls is indexReaches_, which probe writes.
 */
#include "app/models/folder-search/FolderSearch.h"

#include "app/models/folder-search/ReadingSearch.h"
#include "core/project-model/FolderWork.h"
#include "platform/app-log/AppLog.h"

namespace pennwick {

namespace {

void logFound(QStringView pattern, std::size_t count)
{
    // The cast makes the count fit the `%ld` of the patterns.
    AppLog::app(AppLog::Level::notice, AppLog::format(pattern, {static_cast<long>(count)}));
}

}  // namespace

FolderSearch::FolderSearch(std::shared_ptr<const RootedFolder> root, QString givenPath,
                           std::shared_ptr<ContentIndex> index)
    : root_(std::move(root)), givenPath_(std::move(givenPath)), index_(std::move(index))
{
}

namespace {

// The returned test holds a reference to `notes`, so it must not outlive the set.
FolderSearch::Among holding(const std::unordered_set<NotePath>& notes)
{
    return [&notes](const NotePath& note) { return notes.contains(note); };
}

}  // namespace

SearchHits FolderSearch::search(const SearchQuery& query, const std::unordered_set<NotePath>& notes,
                                const CancelToken& cancel)
{
    if (!query.isActive() || notes.empty())
        return {query, {}};

    if (auto hits = indexHits(query.words(), IndexMatch::allWords, holding(notes), cancel)) {
        if (!cancel.isCancelled())
            logFound(u"search: index, %{public}ld found", hits->size());
        return {query, std::move(*hits)};
    }
    // No hits may also mean that the wait was cancelled, and then the reading must not start.
    if (cancel.isCancelled())
        return {query, {}};

    auto found = searchByReading(root_, query, notes, cancel);
    // Cancelled during the reading, `found` may be partial, so its count is not logged.
    if (!cancel.isCancelled())
        logFound(u"search: read, %{public}ld found", found.size());
    return {query, std::move(found)};
}

std::optional<std::unordered_set<NotePath>> FolderSearch::notesNamingAny(const QStringList& terms,
                                                                         const std::unordered_set<NotePath>& notes,
                                                                         const CancelToken& cancel)
{
    if (notes.empty())
        return std::nullopt;
    return notesNamingAny(terms, holding(notes), cancel);
}

std::optional<std::unordered_set<NotePath>> FolderSearch::notesNamingAny(const QStringList& terms, const Among& among,
                                                                         const CancelToken& cancel)
{
    if (terms.isEmpty())
        return std::nullopt;
    return indexHits(std::vector<QString>(terms.begin(), terms.end()), IndexMatch::anyWord, among, cancel);
}

std::optional<std::unordered_set<NotePath>> FolderSearch::indexHits(const std::vector<QString>& words, IndexMatch match,
                                                                    const Among& among, const CancelToken& cancel)
{
    if (!index_)
        return std::nullopt;
    const IndexAnswer answer = runIndexQuery(*index_, words, match, root_->canonicalPath(), cancel);
    if (answer.kind != IndexAnswer::Kind::paths)
        return std::nullopt;
    auto hits = notesOf(answer.paths, among);
    // Nothing found may only mean the index does not cover the folder: a probe tells.
    if (hits.empty() && !indexReaches_) {
        // This is also reached when the index named only files outside `among`, since `hits` is
        // what remains after that test.
        probe(cancel);
        if (cancel.isCancelled() || !indexReaches_)
            return std::nullopt;
    }
    return hits;
}

void FolderSearch::probe(const CancelToken& cancel)
{
    if (!index_)
        return;
    const IndexAnswer answer = runIndexQuery(*index_, {}, IndexMatch::noteFiles, root_->canonicalPath(), cancel);
    // An empty list of paths clears the flag even when an earlier probe had set it.
    if (answer.kind == IndexAnswer::Kind::paths)
        indexReaches_ = !answer.paths.isEmpty();
}

std::unordered_set<NotePath> FolderSearch::notesOf(const QStringList& paths, const Among& among) const
{
    std::unordered_set<NotePath> hits;
    for (const QString& path : paths) {
        auto components = FolderChange::relativePath(path, root_->canonicalPath());
        if (!components && !givenPath_.isEmpty())
            components = FolderChange::relativePath(path, givenPath_);
        // The folder itself leaves no components, and takeLast needs at least one.
        if (!components || components->isEmpty())
            continue;
        // `Work/Plan.md` gives the folder `Work` and the filename `Plan.md`.
        const QString filename = components->takeLast();
        NotePath note(FolderPath(*components), filename);
        if (among(note))
            hits.insert(std::move(note));
    }
    return hits;
}

}  // namespace pennwick
