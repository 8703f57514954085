#include "app/models/application/OpenNoteFollower.h"

#include "app/models/browsing/Library.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/project-models/Project.h"
#include "platform/execution/AsyncTask.h"

#include <QPointer>

namespace pennwick {

namespace {

// The tasks start from the event loop, after the models may be gone; they hold the
// models weakly and do nothing once cancelled. The note shown is the one the selection
// designates when the task starts.
QCoro::Task<void> showSelection(QPointer<OpenNote> openNote, QPointer<Library> library, QPointer<Project> project,
                                CancelToken token)
{
    if (token.isCancelled() || !openNote || !library || !project)
        co_return;
    auto showing = openNote->show(library->selection().shownNote(library->layout()), project->port());
    co_await std::move(showing);
}

// A change seen while the note is still being opened may have come after its file was
// read: the reload waits for the opening to end, then reads the file again if it changed.
QCoro::Task<void> reloadOpenNote(QPointer<OpenNote> openNote, std::shared_ptr<AsyncTask> showing, CancelToken token)
{
    if (showing && !showing->isFinished())
        co_await showing->ended();
    if (token.isCancelled() || !openNote)
        co_return;
    auto reloading = openNote->reload();
    co_await std::move(reloading);
}

}  // namespace

OpenNoteFollower::OpenNoteFollower(Library& library, Project& project, OpenNote& openNote, QObject* parent)
    : QObject(parent), library_(library), project_(project), openNote_(openNote)
{
    connect(&library_, &Library::selectionChanged, this, &OpenNoteFollower::follow);
    connect(&library_, &Library::layoutChanged, this, &OpenNoteFollower::follow);
    connect(&library_, &Library::overviewChanged, this, &OpenNoteFollower::follow);
    connect(&library_, &Library::stateChanged, this, &OpenNoteFollower::follow);
    connect(&project_, &Project::stateChanged, this, &OpenNoteFollower::follow);
    connect(&library_, &Library::changesArrived, this, [this] {
        if (NoteDocument* document = openNote_.state().document())
            document->holdAutosave();
    });
    connect(&library_, &Library::noteReadAsBefore, this, [this](const NotePath& note) {
        if (followed_.is(note) && openNoteModified(note))
            startReload();
    });
    follow();
}

OpenNoteFollower::~OpenNoteFollower()
{
    for (const auto& task : {showing_, reloading_})
        if (task)
            task->cancel();
}

std::optional<NoteEntry> OpenNoteFollower::entry(const std::optional<NotePath>& note) const
{
    if (!note)
        return std::nullopt;
    return library_.entry(*note);
}

std::optional<Instant> OpenNoteFollower::openNoteModified(const NotePath& note) const
{
    const OpenNote::State& state = openNote_.state();
    const NoteDocument* document = state.kind() == OpenNote::State::Kind::open && state.path() == note
                                       ? state.document()
                                       : nullptr;
    const auto stamp = document ? document->knownStamp() : std::nullopt;
    return stamp ? std::optional<Instant>(Instant::fromNanoseconds(stamp->modifiedNanoseconds)) : std::nullopt;
}

void OpenNoteFollower::follow()
{
    const std::optional<NotePath> shown = library_.selection().shownNote(library_.layout());
    followKeptNote(shown);
    const FolderPort* port = project_.port().get();
    if (!followed_.is(shown) || port != port_) {
        followed_ = {true, shown};
        port_ = port;
        entryKey_ = entry(shown);
        if (showing_)
            showing_->cancel();
        if (reloading_)
            reloading_->cancel();
        showing_ = AsyncTask::start([openNote = QPointer<OpenNote>(&openNote_), library = QPointer<Library>(&library_),
                                     project = QPointer<Project>(&project_)](CancelToken token) {
            return showSelection(openNote, library, project, token);
        });
        // The note shown again may have stayed open while the library learnt of another
        // program's change to it: the date the library has now is then not the one read.
        const std::optional<Instant> read = shown ? openNoteModified(*shown) : std::nullopt;
        if (read && entryKey_ && *read != entryKey_->modified)
            startReload();
        return;
    }
    std::optional<NoteEntry> now = entry(shown);
    if (now == entryKey_)
        return;
    const bool known = now.has_value();
    entryKey_ = std::move(now);
    if (known)
        startReload();
}

void OpenNoteFollower::followKeptNote(const std::optional<NotePath>& shown)
{
    const OpenNote::State& state = openNote_.state();
    if (state.kind() != OpenNote::State::Kind::open || (shown && *shown == state.path())) {
        keptEntry_.reset();
        return;
    }
    // A note whose closing save failed stays open though the selection let it go, as when
    // another program deleted it for a while: the file that comes back is another version,
    // and the user must be asked about that one rather than about a deletion.
    std::optional<NoteEntry> now = entry(state.path());
    if (now == keptEntry_)
        return;
    keptEntry_ = std::move(now);
    if (keptEntry_)
        startReload();
}

void OpenNoteFollower::startReload()
{
    if (reloading_)
        reloading_->cancel();
    reloading_ = AsyncTask::start([openNote = QPointer<OpenNote>(&openNote_), showing = showing_](CancelToken token) {
        return reloadOpenNote(openNote, showing, token);
    });
}

}  // namespace pennwick

#include "moc_OpenNoteFollower.cpp"
