/*
 * Replaces the window's project with another folder: one chosen by path, one named by the stored
 * bookmark, or the fixture. Each way goes through startOpening, which queues it behind the opening
 * it cancels, and ends in switchPort or failOpening. Both call prepareSwitch first, which stops
 * the old port's writes, closes the notes and clears the search; a refusal or cancellation there
 * leaves the old project installed. A bookmark is stored only after its folder has become the
 * project.
 */
#include "app/models/application/AppModel.h"

#include "app/models/fixture-folder/FixtureFolder.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "platform/app-log/AppLog.h"

#include <QDir>
#include <QFileInfo>

namespace pennwick {

// Cancelling does not cut the replaced task off; it still runs to its end. With A, B and C chosen
// quickly, C waits for B, which waits for A.
std::shared_ptr<AsyncTask> AppModel::startOpening(Opening work)
{
    auto previous = opening_;
    if (previous)
        previous->cancel();
    // Openings never overlap: each waits for the end of the one it replaced.
    opening_ = AsyncTask::start([previous, work = std::move(work), lifetime = lifetime_](CancelToken cancel) -> QCoro::Task<void> {
        if (previous)
            co_await previous->ended();
        // The work captures the model, which may go away during the wait, so a copied token is
        // asked before the work is entered.
        if (lifetime.isCancelled())
            co_return;
        co_await work(cancel);
    });
    emit openingChanged();
    return opening_;
}

QCoro::Task<void> AppModel::restoreFolder()
{
    // The reopening state set below, before the task starts, makes a second call return here.
    if (project_->state().kind() != ProjectState::Kind::closed)
        co_return;
    const auto bytes = environment_.defaults->data(bookmarkKey());
    if (!bytes)
        co_return;
    project_->setState(ProjectState::reopening());
    auto task = startOpening([this, bytes = *bytes](CancelToken cancel) { return openBookmarked(bytes, cancel); });
    co_await task->ended();
}

std::shared_ptr<AsyncTask> AppModel::chooseFolder(const QString& path)
{
    return startOpening([this, path](CancelToken cancel) { return openFolder(path, cancel); });
}

QCoro::Task<void> AppModel::openFolder(QString path, CancelToken cancel)
{
    auto opener = environment_.opener;
    auto opened = co_await opener->open(path);
    if (!opened.hasValue()) {
        // Cleaning drops a trailing slash, which would leave the file name empty: /data/Notes/
        // becomes /data/Notes and gives Notes.
        co_await failOpening(QFileInfo(QDir::cleanPath(path)).fileName(), opened.error(), cancel);
        co_return;
    }
    std::shared_ptr<ProjectFolder> folder = *opened;
    const bool switched = co_await switchPort(folder, folder->name(), folder->access(), cancel);
    if (!switched)
        co_return;
    auto bookmark = co_await opener->bookmark(folder);
    if (!bookmark.hasValue()) {
        // The project stays open; the next launch tries the bookmark stored before.
        AppLog::app(AppLog::Level::error, AppLog::format(u"bookmark failed: %{public}s", {bookmark.error()}));
        co_return;
    }
    // A newer opening may have cancelled this one while the bookmark was made; its folder is then
    // not recorded for the next launch.
    if (cancel.isCancelled())
        co_return;
    environment_.defaults->setData(bookmarkKey(), *bookmark);
}

QCoro::Task<void> AppModel::openBookmarked(QByteArray bytes, CancelToken cancel)
{
    auto opened = co_await environment_.opener->openBookmark(bytes);
    if (!opened.hasValue()) {
        co_await failOpening(opened.error().name, opened.error().failure, cancel);
        co_return;
    }
    auto folder = opened->folder;
    auto refreshed = opened->refreshed;
    const bool switched = co_await switchPort(folder, folder->name(), folder->access(), cancel);
    if (!switched)
        co_return;
    // A stale bookmark is replaced only once its folder has become the project.
    if (refreshed)
        environment_.defaults->setData(bookmarkKey(), *refreshed);
}

QCoro::Task<void> AppModel::openFixture(Instant now)
{
    // The fixture takes its turn like a real folder but stores no bookmark, so restoreFolder still
    // finds the one stored before.
    std::shared_ptr<FolderPort> fixture = FixtureFolder::sample(now);
    auto task = startOpening([this, fixture](CancelToken cancel) -> QCoro::Task<void> {
        co_await switchToPort(fixture, FolderAccess::readWrite, cancel);
    });
    co_await task->ended();
}

QCoro::Task<bool> AppModel::prepareSwitch(CancelToken cancel)
{
    // No write of the old port may still run when that port closes.
    if (auto running = writes_->cancel())
        co_await running->ended();
    const bool closed = co_await openNote_->closeAll();
    // Last point of refusal: nothing below waits, so the clearing is never left half done.
    if (!closed || cancel.isCancelled())
        co_return false;

    setPendingFind(std::nullopt);
    undo_->removeAll(organizer_.get());

    const bool wasSearching = search_->state().query.isActive();
    ProjectSearch empty;
    empty.settingText(u"");
    search_->storeText(QString());
    search_->setState(std::move(empty));
    search_->setFocused(false);
    if (searching_) {
        // runSearch checks its token after each wait, so hits from the old port are not recorded
        // after the switch.
        searching_->cancel();
        searching_.reset();
    }
    if (wasSearching)
        library_->select(Selection::afterSearch(false, library_->selection()));
    co_return true;
}

QCoro::Task<bool> AppModel::switchToPort(std::shared_ptr<FolderPort> port, FolderAccess access, CancelToken cancel)
{
    // Read first, because the order in which arguments are evaluated is unspecified and the move
    // could empty the pointer before its name is asked.
    const QString name = port->name();
    const bool switched = co_await switchPort(std::move(port), name, access, cancel);
    co_return switched;
}

QCoro::Task<bool> AppModel::switchPort(std::shared_ptr<FolderPort> port, QString name, FolderAccess access,
                                       CancelToken cancel)
{
    const bool prepared = co_await prepareSwitch(cancel);
    if (!prepared) {
        // This port never became the project's, so it is closed here.
        port->close();
        co_return false;
    }
    project_->releasePort();
    project_->installPort(port);
    project_->setState(ProjectState::open(std::move(name), access));
    // A move cut short last time was finished as the folder opened; what it could not
    // mend is the user's to know.
    if (auto left = port->takeLinksLeft())
        writes_->setFailure(std::move(*left));
    library_->begin(std::move(port));
    co_return true;
}

QCoro::Task<void> AppModel::failOpening(std::optional<QString> name, LibraryFailure failure, CancelToken cancel)
{
    // A failed opening also gives up the old project, so it needs the same preparation as a
    // successful one.
    const bool prepared = co_await prepareSwitch(cancel);
    if (!prepared)
        co_return;
    AppLog::app(AppLog::Level::error,
                AppLog::format(u"folder did not open: %{public}s", {failure}));
    project_->releasePort();
    project_->setState(ProjectState::unavailable(std::move(name), failure));
    library_->begin(nullptr);
}

}  // namespace pennwick
