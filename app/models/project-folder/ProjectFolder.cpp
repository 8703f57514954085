/*
 * Opens a folder as a project and passes library events to its listeners. openNow() checks the
 * folder, builds the object and finishes interrupted work before returning it; the bookmark form
 * first resolves stored bytes to a path, and the coroutines run the same functions on the
 * concurrent executor. events() registers a stream and posts its reading task, broadcast() sends
 * to the registered streams, and close() ends them and lets no more register.
 */
#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/project-folder/ListenerLink.h"

#include "app/models/folder-search/FolderSearch.h"
#include "core/project-model/FolderReading.h"
#include "platform/app-log/AppLog.h"
#include "platform/bookmark/FolderBookmark.h"
#include "platform/execution/RunOn.h"
#include "platform/image-codec/QtImageCodec.h"

#include <QDir>
#include <QFileInfo>

namespace pennwick {

namespace {

LibraryFailure openingFailure(const PlatformError& error)
{
    // An error from outside the file layer counts as no such file.
    return FolderReading::failure(error.domain == FileError::domain() ? error.code : FileError::fileNoSuchFile);
}

// For "/work/Notes/" this gives "Notes". The root "/" has no last component, so the path itself is
// returned.
QString lastComponent(const QString& path)
{
    const QString name = QDir(QDir::cleanPath(path)).dirName();
    return name.isEmpty() ? path : name;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// search_ moves `folder` away, so members that use it must be declared before search_, and
// canonicalRoot_ before the three records.
ProjectFolder::ProjectFolder(QString name, FolderAccess access, QString root, std::shared_ptr<RootedFolder> folder,
                             WatcherOptions watching)
    : name_(std::move(name)), access_(access), root_(std::move(root)), canonicalRoot_(folder->canonicalPath()),
      watching_(watching), rooted_(folder), executor_(SerialExecutor::make(QStringLiteral("project folder"))),
      reader_(folder), search_(std::make_shared<FolderSearch>(std::move(folder), root_)),
      codec_(std::make_shared<QtImageCodec>()), record_(RelocationRecord::forProject(canonicalRoot_)),
      owedRecord_(RelocationRecord::forProject(canonicalRoot_, QStringLiteral("relocation-owed"))),
      trashRecord_(RelocationRecord::forProject(canonicalRoot_, QStringLiteral("trash")))
{
}

ProjectFolder::~ProjectFolder() = default;

ProjectFolder::Opening ProjectFolder::openNow(const QString& path, WatcherOptions watching)
{
    auto opened = RootedFolder::open(path);
    if (!opened)
        return Unexpected(openingFailure(opened.error()));
    std::shared_ptr<RootedFolder> folder = std::move(*opened);
    // Watching and reading the whole file system is never what the user meant.
    if (folder->canonicalPath() == u"/") {
        AppLog::app(AppLog::Level::error, QStringLiteral("folder refused: the file system's root"));
        return Unexpected(LibraryFailure::unreadable);
    }
    const FolderAccess access = folder->isWritable(RootedPath()) ? FolderAccess::readWrite : FolderAccess::readOnly;
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<ProjectFolder> project(
        new ProjectFolder(lastComponent(path), access, QDir::cleanPath(path), std::move(folder), watching));
    project->finishInterruptedRelocation();
    project->finishInterruptedTrash();
    return project;
}

ProjectFolder::BookmarkOpening ProjectFolder::openBookmarkNow(const QByteArray& bytes)
{
    // Read before resolving, so that a failure can still name the folder.
    const std::optional<QString> name = FolderBookmark::storedName(bytes);
    const auto resolved = FolderBookmark::resolve(bytes);
    if (!resolved) {
        const PlatformError& error = resolved.error();
        // Errors from outside the file layer count as missing, as do the file codes that mean it;
        // other file errors mean access was lost.
        const bool missing = error.domain != FileError::domain() || FolderReading::isMissing(error.code);
        return Unexpected(BookmarkFailure{name, missing ? LibraryFailure::missing : LibraryFailure::accessLost});
    }
    auto opened = openNow(resolved->path);
    if (!opened)
        return Unexpected(BookmarkFailure{name ? name : std::optional(lastComponent(resolved->path)), opened.error()});
    std::optional<QByteArray> refreshed;
    if (resolved->stale)
        if (auto made = FolderBookmark::make((*opened)->root()))
            refreshed = std::move(*made);  // a failure here is no reason not to open
    return OpenedBookmark{std::move(*opened), std::move(refreshed)};
}

QCoro::Task<ProjectFolder::Opening> ProjectFolder::open(QString path, WatcherOptions watching)
{
    // Capturing by reference works because the parameters live in the coroutine's frame, which
    // lasts until the awaited work is done.
    co_return co_await runOn(concurrentExecutor(), [&] { return openNow(path, watching); });
}

QCoro::Task<ProjectFolder::BookmarkOpening> ProjectFolder::openBookmark(QByteArray bytes)
{
    co_return co_await runOn(concurrentExecutor(), [&] { return openBookmarkNow(bytes); });
}

EventStream<LibraryEvent> ProjectFolder::events()
{
    auto [stream, out] = EventStream<LibraryEvent>::make();
    std::unique_lock lock(lifecycle_);
    // After close() a caller still gets a stream, but one that has already finished.
    if (isClosed_) {
        lock.unlock();
        out.finish();
        return std::move(stream);
    }
    const int number = ++nextStream_;
    streams_.emplace(number, out);
    lock.unlock();

    auto listening = std::make_shared<ListenerLink>();
    // Holds the project weakly, since the project's registry holds the stream and a strong pointer
    // could keep both alive. The link is ended even if the project is gone.
    out.onTermination([listening, weak = weak_from_this(), number](StreamEnd) {
        listening->end();
        if (const auto self = weak.lock()) {
            const std::lock_guard again(self->lifecycle_);
            self->streams_.erase(number);
        }
    });
    executor_->post([self = shared_from_this(), out, listening] { self->readAndWatch(out, listening); });
    return std::move(stream);
}

void ProjectFolder::close()
{
    std::map<int, StreamContinuation<LibraryEvent>> taken;
    {
        const std::lock_guard lock(lifecycle_);
        if (isClosed_)
            return;
        // The flag and the swap share one lock, so a concurrent events() call either registers in
        // time to be finished here or sees the project closed.
        isClosed_ = true;
        taken.swap(streams_);
    }
    // Outside the lock: finishing runs each stream's end, which takes the lock again.
    for (const auto& [number, out] : taken)
        out.finish();
}

std::size_t ProjectFolder::listenerCount() const
{
    const std::lock_guard lock(lifecycle_);
    return streams_.size();
}

void ProjectFolder::broadcast(std::vector<LibraryEvent> events)
{
    if (events.empty())
        return;
    const LibraryEvent event = events.size() == 1 ? std::move(events.front()) : LibraryEvent::batch(std::move(events));
    // Done before the event is sent, so listeners that react to it do not meet index entries for
    // what has gone.
    reader_.linkIndex().forgetGone(event);
    std::vector<StreamContinuation<LibraryEvent>> listeners;
    {
        // The handles are copied because a yield under this lock could deadlock if it led to a
        // stream's end, which takes the lock too.
        const std::lock_guard lock(lifecycle_);
        for (const auto& [number, out] : streams_)
            listeners.push_back(out);
    }
    for (const auto& out : listeners)
        out.yield(event);
}

// With root "/work/P", the components A and B give "/work/P/A/B/", and the project's own folder
// gives "/work/P/". Names are joined unescaped, as fromLocalFile() does the encoding.
QUrl ProjectFolder::url(const FolderPath& folder) const
{
    QString path = root_;
    for (const QString& component : folder.components)
        path += u'/' + component;
    return QUrl::fromLocalFile(path + u'/');
}

QUrl ProjectFolder::url(const NotePath& note) const
{
    QString path = root_;
    for (const QString& component : note.folder.components)
        path += u'/' + component;
    return QUrl::fromLocalFile(path + u'/' + note.filename);
}

QUrl ProjectFolder::url(const ProjectItem& item) const
{
    if (const NotePath* note = item.noteIf())
        return url(*note);
    // An item that is not a note must be a folder, so the pointer is used untested.
    return url(*item.folderIf());
}

NoteSource ProjectFolder::source(const NotePath& note) const { return NoteSource::file(url(note)); }

}  // namespace pennwick
