#include "app/models/application/AppModel.h"

#include "app/models/project-models/SearchedNotes.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace pennwick {

void AppModel::setSearchText(const QString& text)
{
    const SearchQuery old = search_->state().query;
    search_->setText(text);
    const SearchQuery& now = search_->state().query;
    // Typing that leaves the words as they were starts no new search.
    if (now == old)
        return;
    library_->select(Selection::afterSearch(now.isActive(), library_->selection()));
    restartSearch();
}

void AppModel::restartSearch()
{
    if (searching_)
        searching_->cancel();
    searching_.reset();
    if (search_->state().query.isActive())
        searching_ = AsyncTask::start([this, lifetime = lifetime_](CancelToken cancel) -> QCoro::Task<void> {
            if (!lifetime.isCancelled())
                co_await runSearch(cancel);
        });
}

QCoro::Task<void> AppModel::runSearch(CancelToken cancel)
{
    const SearchQuery query = search_->state().query;
    if (!query.isActive())
        co_return;
    auto port = project_->port();
    if (!port)
        co_return;
    // A burst of typing reaches the port once, after its last change.
    co_await QCoro::sleepFor(std::chrono::milliseconds(searchPauseMs));
    if (cancel.isCancelled())
        co_return;

    // The notes as the search starts: the hits' place in the listing is made from them
    // off this thread, and taken while the library stays as it was.
    SearchedProject project = SearchedProject::of(library_->state(), preferences_->values().noteSort, library_->revision());
    std::unordered_set<NotePath> paths = co_await searchedNotes(project.notes);
    if (cancel.isCancelled())
        co_return;
    SearchHits hits = co_await port->search(query, std::move(paths), cancel);
    if (cancel.isCancelled() || !(hits.query == search_->state().query))
        co_return;
    std::shared_ptr<const SearchTextMatches> texts = co_await textMatches(std::move(project), query, hits.notes);
    if (cancel.isCancelled() || !(hits.query == search_->state().query))
        co_return;

    std::optional<OpenNoteText> open;
    if (const auto path = openPath())
        open = OpenNoteText{*path, openNote_->state().document()->text()};
    search_->recordOpenNote(std::move(hits), open, std::move(texts));
}

void AppModel::focusSearch()
{
    if (!project_->port())
        return;
    if (check_.projectState().kind() == ProjectState::Kind::open)
        search_->setFocused(true);
}

void AppModel::selectFolder(const FolderSelection& folder)
{
    const auto changed = search_->state().changedSelection(folder, library_->selection().folder);
    if (!changed)
        return;
    setSearchText(QString());
    // The chosen folder is what the user asked for: it stays, and the library drops the
    // selected notes that do not lie in it. Fitting the folder to the notes instead would
    // snap the sidebar back to the open note's folder.
    library_->select(Selection(*changed, library_->selection().notes, std::nullopt));
}

}  // namespace pennwick
