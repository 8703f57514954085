/*
 * Keeps the open note in step with the library and the project. Their signals all lead to one
 * method, which compares the shown note, the project's folder port and the note's modified date
 * with those it saw last, and starts a task only for a difference. A new note or port opens the
 * selection, while a new date alone reloads the open note. A new task cancels the one of its kind
 * before it, and opening the selection also cancels a reload.
 */
#include "app/shell/NoteTasks.h"

#include "app/models/application/AppModel.h"
#include "platform/execution/AsyncTask.h"

#include <QPointer>

namespace pennwick {

namespace {

// The tasks start from the event loop, after their owner or the model may be gone; they
// hold the model weakly and do nothing once cancelled.
QCoro::Task<void> showSelection(QPointer<AppModel> model, CancelToken token)
{
    if (token.isCancelled() || !model)
        co_return;
    auto showing = model->openSelection();
    co_await std::move(showing);
}

QCoro::Task<void> reloadOpenNote(QPointer<AppModel> model, CancelToken token)
{
    if (token.isCancelled() || !model)
        co_return;
    auto reloading = model->openNote().reload();
    co_await std::move(reloading);
}

}  // namespace

NoteTasks::NoteTasks(AppModel& model, QObject* parent) : QObject(parent), model_(model)
{
    Library& library = model_.library();
    connect(&library, &Library::selectionChanged, this, &NoteTasks::follow);
    connect(&library, &Library::layoutChanged, this, &NoteTasks::follow);
    connect(&library, &Library::overviewChanged, this, &NoteTasks::follow);
    connect(&library, &Library::stateChanged, this, &NoteTasks::follow);
    connect(&model_.project(), &Project::stateChanged, this, &NoteTasks::follow);
    // Run once directly, since a note may already be shown before any signal comes.
    follow();
}

NoteTasks::~NoteTasks()
{
    for (const auto& task : {showing_, reloading_})
        if (task)
            task->cancel();
}

void NoteTasks::follow()
{
    Library& library = model_.library();
    const std::optional<NotePath> shown = library.selection().shownNote(library.layout());
    const FolderPort* port = model_.project().port().get();
    // The outer optional is empty until the first run, so that run goes on even when no note is
    // shown. The port serves only as an identity: the same path under another port counts as a
    // change.
    if (!shownKey_ || *shownKey_ != shown || port != port_) {
        shownKey_ = shown;
        port_ = port;
        modifiedKey_ = shown ? model_.modifiedDate(*shown) : std::nullopt;
        if (showing_)
            showing_->cancel();
        if (reloading_)
            reloading_->cancel();
        showing_ = AsyncTask::start(
            [model = QPointer<AppModel>(&model_)](CancelToken token) { return showSelection(model, token); });
        // The note shown again may have stayed open while the library learnt of another
        // program's change to it: the date the library has now is then not the one read.
        const std::optional<Instant> read = shown ? openNoteModified(*shown) : std::nullopt;
        // If the open document was read at 100 and the library now says 120, it is reloaded. A
        // note that is not open yet has no read date, and opening it is enough.
        if (read && modifiedKey_ && *read != *modifiedKey_)
            reloading_ = AsyncTask::start(
                [model = QPointer<AppModel>(&model_)](CancelToken token) { return reloadOpenNote(model, token); });
        return;
    }
    const std::optional<Instant> modified = shown ? model_.modifiedDate(*shown) : std::nullopt;
    if (modified == modifiedKey_)
        return;
    // Kept before the empty check: a date going from 5 to none starts nothing, and its return to 5
    // then counts as a change and reloads.
    modifiedKey_ = modified;
    if (!modified)
        return;
    if (reloading_)
        reloading_->cancel();
    reloading_ = AsyncTask::start(
        [model = QPointer<AppModel>(&model_)](CancelToken token) { return reloadOpenNote(model, token); });
}

std::optional<Instant> NoteTasks::openNoteModified(const NotePath& note) const
{
    // Only a document open under this very path counts; with another note open, or no known stamp,
    // the result is empty.
    const OpenNote::State& state = model_.openNote().state();
    const NoteDocument* document = state.kind() == OpenNote::State::Kind::open && state.path() == note
                                       ? state.document()
                                       : nullptr;
    const auto stamp = document ? document->knownStamp() : std::nullopt;
    return stamp ? std::optional<Instant>(Instant::fromNanoseconds(stamp->modifiedNanoseconds)) : std::nullopt;
}

}  // namespace pennwick

#include "moc_NoteTasks.cpp"
