/*
 * Takes the note on show through its states and saves notes as they are left. show() closes the
 * current document, waits for the closing saves, then builds the next document from text or
 * through openFile(). Other calls can run during a co_await, so an opening carries the number
 * request_ had when it began and gives up once that has moved on. Closing saves form a chain
 * through closing_, each waiting for the one before. A document whose closing save fails returns
 * to an empty pane or else goes into unsaved_, from which later opens and saves pick it up.
 */
#include "app/models/note-document/OpenNote.h"

#include "core/organizing/Organizing.h"
#include "platform/app-log/AppLog.h"
#include "platform/execution/RunOn.h"

#include <QDir>

#include <algorithm>

namespace pennwick {

namespace {

void logError(QStringView pattern, const PlatformError& error)
{
    AppLog::app(AppLog::Level::error, AppLog::format(pattern, {error}));
}

}  // namespace

// Each of these builders sets only the fields its kind uses. Only open() sets a document, so
// document() is null in the other states and callers may test it without looking at the kind.
OpenNote::State OpenNote::State::opening(NotePath path, NoteOpening opening)
{
    State state;
    state.kind_ = Kind::opening;
    state.path_ = std::move(path);
    state.opening_ = opening;
    return state;
}

OpenNote::State OpenNote::State::open(NotePath path, std::shared_ptr<NoteDocument> document)
{
    State state;
    state.kind_ = Kind::open;
    state.path_ = std::move(path);
    state.document_ = std::move(document);
    return state;
}

OpenNote::State OpenNote::State::failed(NotePath path, NoteFailure failure)
{
    State state;
    state.kind_ = Kind::failed;
    state.path_ = std::move(path);
    state.failure_ = failure;
    return state;
}

OpenNote::OpenNote(QObject* parent) : QObject(parent) {}

OpenNote::~OpenNote() = default;

// Goes in front, ahead of the folders openFile() appends as it meets them.
void OpenNote::useFolder(std::shared_ptr<RootedFolder> folder) { folders_.insert(folders_.begin(), std::move(folder)); }

// The state is replaced before the signal goes out, so slots read the new one. Directly connected
// slots run before this returns, and whatever the old state held must be copied beforehand if it
// is still needed.
void OpenNote::setState(State state)
{
    state_ = std::move(state);
    emit stateChanged();
}

QCoro::Task<void> OpenNote::show(std::optional<NotePath> path, std::shared_ptr<FolderPort> port)
{
    // Showing the note already open changes nothing, not even request_, and does not save it.
    if (path && state_.isOpen(*path))
        co_return;
    // With show(A) as request 1 and show(B) as request 2, A wakes to find 1 != 2 and stops without
    // touching the state.
    const quint64 request = ++request_;
    waitingForPort_.reset();
    const std::shared_ptr<AsyncTask> closing = closeDocument();
    // Set before the wait below, because finishClosing() looks at the state when a save fails:
    // while another note is opening the old document goes into unsaved_, and with no path it comes
    // back as the open note.
    setState(path ? State::opening(*path, NoteOpening::reading) : State::none());
    // The model may go while the note is read, as when the window closes: what comes back
    // after it is let go.
    const QPointer<OpenNote> self(this);
    // Read only after every earlier closing save ended, this note's own among them.
    if (closing)
        co_await closing->ended();
    // `self` is tested first, since request_ belongs to the model and cannot be read once that is
    // gone.
    if (!self || !path || request != request_)
        co_return;
    if (!port) {
        // Nothing to open it from yet: the pane shows no note rather than an opening that
        // never ends, and the note opens once a port comes.
        if (state_.isOpening(*path)) {
            waitingForPort_ = *path;
            setState(State::none());
        }
        co_return;
    }
    if (!state_.isOpening(*path))
        co_return;

    const NoteSource source = port->source(*path);
    if (const QString* text = source.textIf()) {
        std::shared_ptr<NoteDocument> document = NoteDocument::fromText(*text);
        document->setAccess(NoteAccesses::forPath(*path, NoteAccess::editable));
        setState(State::open(*path, std::move(document)));
        co_return;
    }
    co_await openFile(*path, *source.fileIf(), request);
}

QCoro::Task<void> OpenNote::portAvailable(std::shared_ptr<FolderPort> port)
{
    // A note that waited is opened only while the pane is still empty; an opening, open or failed
    // note is left as it is.
    if (!waitingForPort_ || state_.kind() != State::Kind::none)
        co_return;
    const NotePath path = *waitingForPort_;
    co_await show(path, std::move(port));
}

void OpenNote::stopOpening()
{
    // The new number makes a show() or openFile() still in flight drop its result. A note already
    // open stays open.
    ++request_;
    waitingForPort_.reset();
    if (state_.kind() == State::Kind::opening)
        setState(State::none());
}

QCoro::Task<void> OpenNote::openFile(NotePath path, QUrl url, quint64 request)
{
    const QPointer<OpenNote> self(this);
    // A copy, because the lambda below runs on the writer while folders_ belongs to this thread
    // and may change or vanish with the model. The lambda refers only to this coroutine's own
    // variables, which last until it resumes.
    const std::vector<std::shared_ptr<RootedFolder>> folders = folders_;
    auto location =
        co_await runOn(NoteDocument::writer(), [&] { return NoteLocation::forFile(url, path, folders); });
    if (!self || request != request_ || !state_.isOpening(path))
        co_return;
    // A folder opened for this note is remembered, so that later notes are offered it instead of
    // starting without it.
    if (location && std::find(folders_.begin(), folders_.end(), location->root) == folders_.end())
        folders_.push_back(location->root);
    if (location) {
        // A document whose closing save failed is this note with its unsaved text: it
        // comes back rather than the file being read.
        const QString wanted = location->absolutePath();
        // Matched by file rather than by note path, since a document may have been kept under
        // another path.
        const auto kept = std::find_if(unsaved_.begin(), unsaved_.end(), [&](const Unsaved& entry) {
            return entry.document->location() && entry.document->location()->absolutePath() == wanted;
        });
        if (kept != unsaved_.end()) {
            // Takes its own reference first: erasing invalidates `kept` and drops the reference
            // held in the list.
            std::shared_ptr<NoteDocument> document = kept->document;
            std::erase_if(unsaved_, [&](const Unsaved& entry) { return entry.document == document; });
            setState(State::open(std::move(path), std::move(document)));
            co_return;
        }
    }
    if (!location) {
        logError(u"note open failed: %{public}s", location.error());
        setState(State::failed(std::move(path), NoteFailures::from(location.error())));
        co_return;
    }

    auto opened = co_await NoteDocument::open(std::move(*location));
    // The wait may have outlasted the model or the selection, so everything is checked again
    // before the state is touched.
    if (!self || request != request_ || !state_.isOpening(path))
        co_return;  // a newer selection decides; this document goes unseen
    if (!opened) {
        logError(u"note open failed: %{public}s", opened.error());
        setState(State::failed(std::move(path), NoteFailures::from(opened.error())));
        co_return;
    }
    std::shared_ptr<NoteDocument> document = std::move(*opened);
    document->setAccess(NoteAccesses::forPath(path, document->access()));
    setState(State::open(std::move(path), std::move(document)));
}

std::shared_ptr<AsyncTask> OpenNote::closeDocument()
{
    // With nothing open the last task is returned, which may be finished, or null if no note was
    // ever closed.
    if (state_.kind() != State::Kind::open)
        return closing_;
    // Both are copied out before the state is cleared, which drops the state's own reference to
    // the document.
    std::shared_ptr<NoteDocument> document = state_.sharedDocument();
    NotePath path = state_.path();
    setState(State::none());
    // Named until its save is done: a program ending before the task even starts still
    // finds the document's edits.
    closingNotes_.push_back(Unsaved{path, document});
    // The new task waits for the previous one, so waiting for closing_ alone covers the closing
    // saves before it too. After closing A, then B, B's task ends only once A's has.
    std::shared_ptr<AsyncTask> previous = closing_;
    closing_ = AsyncTask::start(
        [this, previous = std::move(previous), document = std::move(document),
         path = std::move(path)](CancelToken) -> QCoro::Task<void> {
            if (previous)
                co_await previous->ended();
            co_await finishClosing(path, document);
        });
    return closing_;
}

// Saves one document that has left the pane and settles where it goes. closeDocument() runs it in
// its chain; closeAll() and saveNotes() call it directly for documents they have just taken out of
// unsaved_.
QCoro::Task<void> OpenNote::finishClosing(NotePath path, std::shared_ptr<NoteDocument> document)
{
    const QPointer<OpenNote> self(this);
    co_await document->followMovedFile();
    const auto saved = co_await document->save();
    // A closing save ends even when the window's models went first.
    if (!self)
        co_return;
    // Looked up by document, as the list may have changed during the save. Documents that came
    // from unsaved_ are not listed here, so finding none is normal.
    const auto closed = std::find_if(closingNotes_.begin(), closingNotes_.end(),
                                     [&](const Unsaved& entry) { return entry.document == document; });
    if (closed != closingNotes_.end())
        closingNotes_.erase(closed);
    if (saved)
        co_return;  // the document goes with the last reference to it
    logError(u"note save failed: %{public}s", saved.error());
    // An empty pane takes the document back with its edits. If another note is opening, open or
    // failed, that one keeps the pane and this document is kept aside.
    if (state_.kind() == State::Kind::none)
        setState(State::open(std::move(path), std::move(document)));
    else
        unsaved_.push_back(Unsaved{std::move(path), std::move(document)});
}

QCoro::Task<bool> OpenNote::close()
{
    // Abandons any opening in flight, so that it cannot put a note on show after the close.
    ++request_;
    waitingForPort_.reset();
    const std::shared_ptr<AsyncTask> closing = closeDocument();
    // closeDocument() clears only an open note; this clears one that was opening or failed.
    if (state_.kind() != State::Kind::none)
        setState(State::none());
    if (closing)
        co_await closing->ended();
    // A failed closing save puts its document back into the empty pane, which is how the failure
    // shows here.
    co_return state_.kind() != State::Kind::open;
}

QCoro::Task<bool> OpenNote::closeAll()
{
    if (!co_await close())
        co_return false;
    while (!unsaved_.empty()) {
        Unsaved next = std::move(unsaved_.front());
        // Taken out before the save, because finishClosing() files the document again if it fails.
        unsaved_.erase(unsaved_.begin());
        co_await finishClosing(std::move(next.path), std::move(next.document));
        // The pane was empty after close(), so a failed save shows up as an open note. The
        // documents not reached yet stay in unsaved_.
        if (state_.kind() == State::Kind::open)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> OpenNote::saveNow()
{
    if (state_.kind() != State::Kind::open)
        co_return true;
    std::shared_ptr<NoteDocument> document = state_.sharedDocument();
    // Without edits, or without a file to write to, there is nothing to save and that counts as
    // success.
    if (!document->isEdited() || !document->location())
        co_return true;
    const auto saved = co_await document->save();
    if (saved)
        co_return true;
    logError(u"note save failed: %{public}s", saved.error());
    co_return false;
}

bool OpenNote::hasUnsavedEdits() const
{
    // A closing save counts until its task has finished; if it failed, its document is by then in
    // unsaved_ or open again, and the checks here still find it.
    if ((closing_ && !closing_->isFinished()) || !unsaved_.empty())
        return true;
    const NoteDocument* document = state_.kind() == State::Kind::open ? state_.document() : nullptr;
    // A note that came from memory has nowhere to be saved, and nothing to lose there.
    return document && document->location() && (document->isEdited() || document->savesOnTheirWay() > 0);
}

QCoro::Task<std::vector<NotePath>> OpenNote::saveAll()
{
    // A closing save that fails brings its note back as the open one, or keeps it.
    while (closing_ && !closing_->isFinished()) {
        // Holds the task for the length of the wait. closing_ may name a newer task afterwards, so
        // the loop looks again.
        const std::shared_ptr<AsyncTask> closing = closing_;
        co_await closing->ended();
    }
    std::vector<NotePath> failed;
    if (state_.kind() == State::Kind::open) {
        // Copied before the wait, during which another note may come on show.
        const NotePath path = state_.path();
        if (!co_await saveNow())
            failed.push_back(path);
    }
    // Works on a copy with each document once, since unsaved_ shrinks in the loop below and can
    // change during the waits.
    std::vector<Unsaved> kept;
    for (const Unsaved& entry : unsaved_)
        if (std::none_of(kept.begin(), kept.end(), [&](const Unsaved& k) { return k.document == entry.document; }))
            kept.push_back(entry);
    for (const Unsaved& entry : kept) {
        co_await entry.document->followMovedFile();
        const auto saved = co_await entry.document->save();
        if (saved) {
            // Dropping its entries closes the saved document. One that fails stays in unsaved_ and
            // is reported under the path it was kept with.
            std::erase_if(unsaved_, [&](const Unsaved& e) { return e.document == entry.document; });
            continue;
        }
        logError(u"note save failed: %{public}s", saved.error());
        failed.push_back(entry.path);
    }
    co_return failed;
}

// Picks the matching documents first and then saves them one at a time. Each leaves unsaved_ only
// when its turn comes, so after a failure the ones not yet tried are still kept.
QCoro::Task<bool> OpenNote::saveNotes(std::vector<ProjectItem> items)
{
    std::vector<Unsaved> picked;
    for (const Unsaved& entry : unsaved_) {
        const bool among = std::any_of(items.begin(), items.end(), [&](const ProjectItem& item) {
            return ProjectItems::matches(item, entry.path);
        });
        const bool already = std::any_of(picked.begin(), picked.end(),
                                         [&](const Unsaved& p) { return p.document == entry.document; });
        if (among && !already)
            picked.push_back(entry);
    }
    for (Unsaved& pick : picked) {
        std::erase_if(unsaved_, [&](const Unsaved& entry) { return entry.document == pick.document; });
        const std::shared_ptr<NoteDocument> document = pick.document;
        co_await finishClosing(std::move(pick.path), document);
        // finishClosing() returns no result, so failure is read from where the document ended up:
        // back in unsaved_, or open in the pane.
        const bool keptAgain = std::any_of(unsaved_.begin(), unsaved_.end(),
                                           [&](const Unsaved& entry) { return entry.document == document; });
        if (keptAgain || state_.document() == document.get())
            co_return false;
    }
    co_return true;
}

std::unordered_set<NotePath> OpenNote::unsavedPaths() const
{
    std::unordered_set<NotePath> paths;
    for (const Unsaved& entry : unsaved_)
        paths.insert(entry.path);
    return paths;
}

void OpenNote::noteMoved(const NotePath& from, const NotePath& to)
{
    // The same document goes on under the new path, with its edits; its file location is changed
    // separately by documentMoved().
    if (state_.isOpen(from))
        setState(State::open(to, state_.sharedDocument()));
}

void OpenNote::documentMoved(const NotePath& path, const NoteSource& source)
{
    const QUrl* url = source.fileIf();
    if (!url || !state_.isOpen(path))
        return;
    NoteDocument* document = state_.document();
    // Cleaned so that two spellings of one path, such as "/a/./b" and "/a/b", compare equal and
    // the location is not set again for nothing.
    const QString wanted = QDir::cleanPath(url->toLocalFile());
    if (document->location() && document->location()->absolutePath() == wanted)
        return;
    // Runs directly on the calling thread, unlike the lookup in openFile(). If it fails, the
    // document keeps its old location.
    auto location = NoteLocation::forFile(*url, path, folders_);
    if (location)
        document->setLocation(std::move(*location));
}

void OpenNote::toggleMode()
{
    mode_ = NoteModes::toggled(mode_);
    emit modeChanged();
}

void OpenNote::showEditor()
{
    if (mode_ == NoteMode::read)
        toggleMode();
}

QCoro::Task<void> OpenNote::reload()
{
    if (state_.kind() != State::Kind::open || !state_.document()->location())
        co_return;
    const std::shared_ptr<NoteDocument> document = state_.sharedDocument();
    const QPointer<OpenNote> self(this);
    const NoteChange change = co_await document->checkDisk();
    // Another note may have come on show while the disk was checked, so the result counts only for
    // the document it was asked about.
    if (!self || state_.document() != document.get() || change != NoteChange::reload)
        co_return;  // a conflict waits in the document for the user's answer
    const auto reverted = co_await document->revert();
    if (!self || reverted || state_.document() != document.get())
        co_return;
    logError(u"note reload failed: %{public}s", reverted.error());
    // Safe to let go: a reload happens only without unsaved edits.
    setState(State::failed(state_.path(), NoteFailures::from(reverted.error())));
}

QCoro::Task<bool> OpenNote::resolveConflict(bool keepMine)
{
    if (state_.kind() != State::Kind::open)
        co_return false;
    const std::shared_ptr<NoteDocument> document = state_.sharedDocument();
    // Clears the state directly instead of going through closeDocument(), which would start a
    // save.
    if (!keepMine && document->saveProblem() == NoteDocument::SaveProblem::goneFromDisk) {
        // The user let the deleted note go: its edits leave with it, unsaved.
        setState(State::none());
        co_return true;
    }
    // Two awaits, never one in each arm of a conditional: g++ 12 destroys the result of
    // such an expression twice, and with it the error a failed save holds.
    Expected<void, PlatformError> answered;
    if (keepMine)
        answered = co_await document->keepMyVersion();
    else
        answered = co_await document->useVersionOnDisk();
    if (answered)
        co_return true;
    logError(keepMine ? u"note save failed: %{public}s" : u"note reload failed: %{public}s", answered.error());
    co_return false;
}

std::vector<OpenNote::NotSaved> OpenNote::failedSaves() const
{
    std::vector<NotSaved> notes;
    // Only an open state has a document, so the null test is enough. Kept documents are listed
    // below whatever problem they report.
    if (NoteDocument* open = state_.document(); open && open->saveProblem() != NoteDocument::SaveProblem::none)
        notes.push_back(NotSaved{state_.path(), state_.sharedDocument(), open->saveProblem()});
    for (const Unsaved& entry : unsaved_)
        notes.push_back(NotSaved{entry.path, entry.document, entry.document->saveProblem()});
    return notes;
}

}  // namespace pennwick

#include "moc_OpenNote.cpp"
