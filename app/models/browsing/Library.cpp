#include "app/models/browsing/Library.h"

#include "app/models/browsing/NextSlice.h"
#include "app/models/browsing/TargetChange.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"
#include "platform/app-log/AppLog.h"
#include "platform/execution/ThreadTime.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace pennwick {

namespace {

bool readsTrash(const LibraryEvent& event)
{
    if (event.kind() == LibraryEvent::Kind::trashRead)
        return true;
    if (event.kind() != LibraryEvent::Kind::batch)
        return false;
    for (const auto& inner : event.events())
        if (readsTrash(inner))
            return true;
    return false;
}

}  // namespace

namespace {

// What one slice may take of a frame, leaving the window the rest.
constexpr double sliceBudgetNs = 8e6;
// A batch takes at most this many slices: each costs the window a turn and a paint beyond
// its notes. A sixty-fourth of the largest batch of a large project stays inside a frame
// or two. A thirty-second of the first batch of 50,000 notes, which makes thousands of
// folders, took 17–49 ms a slice, now and then more than twice the time of another of the
// same size, and held the window up to 72 ms; a sixteenth did worse.
constexpr std::size_t slicesPerBatch = 64;
// A listing of more notes than this is worth applying in parts.
constexpr std::size_t manyNotes = 256;

// Queues the event, a large folder listing in parts: the listing first with its notes
// apart, which settles the folder's subfolders and pictures and takes away the notes it
// no longer names, then its notes each read in. Only notes the listing itself would put
// are read in, so the state after the last is the state the listing alone gives, and no
// part goes over the notes a second time.
void queueInParts(std::deque<LibraryEvent>& queue, LibraryEvent event)
{
    if (event.kind() != LibraryEvent::Kind::folderRead || event.notesApart() ||
        event.contents().notes.size() <= manyNotes || !LibraryNames::isShownFolder(event.folder())) {
        queue.push_back(std::move(event));
        return;
    }
    const FolderPath& folder = event.folder();
    std::vector<LibraryEvent> reads;
    reads.reserve(event.contents().notes.size());
    for (const NoteEntry& entry : event.contents().notes)
        if (entry.path.folder == folder && NoteFile::isNote(entry.path.filename))
            reads.push_back(LibraryEvent::noteRead(entry));
    queue.push_back(LibraryEvent::folderReadNotesApart(folder, std::move(event).takeContents()));
    std::move(reads.begin(), reads.end(), std::back_inserter(queue));
}

// Queues the event, a batch opened up to the events inside it at every depth: the notes
// of a folder still being read come as one batch inside the batch of a send, and applied
// whole they would hold the window for as long as thousands of notes take.
void queueOpened(std::deque<LibraryEvent>& queue, LibraryEvent event, Disposer& disposer)
{
    if (event.kind() != LibraryEvent::Kind::batch) {
        queueInParts(queue, std::move(event));
        return;
    }
    std::vector<LibraryEvent> events = std::move(event).takeEvents();
    for (LibraryEvent& each : events)
        queueOpened(queue, std::move(each), disposer);
    // Emptied, the list is still memory of the reading thread's.
    disposer.dispose(std::move(events));
}

bool isWorthSlicing(const LibraryEvent& event)
{
    if (event.kind() == LibraryEvent::Kind::folderRead)
        return event.contents().notes.size() > manyNotes;
    if (event.kind() != LibraryEvent::Kind::batch)
        return false;
    return event.events().size() > 1 || std::any_of(event.events().begin(), event.events().end(), isWorthSlicing);
}

}  // namespace

Library::Library(QObject* parent) : QObject(parent)
{
    slicing_.setSingleShot(true);
    slicing_.setInterval(0);
    connect(&slicing_, &QTimer::timeout, this, &Library::applySlice);
}

Library::~Library() = default;

void Library::begin(std::shared_ptr<FolderPort> port)
{
    events_.cancel();
    events_ = {};
    port_.reset();
    disposer_.dispose(std::exchange(waiting_, {}));
    waitingWork_ = 0;
    slicing_.stop();
    targetsUntold_ = false;
    const auto subscription = ++subscription_;

    // A large project's state and targets take long to free.
    if (!(state_ == LibraryState::initial())) {
        disposer_.dispose(std::exchange(state_, LibraryState::initial()));
        ++revision_;
        emit stateChanged(LibraryChange::whole());
    }
    storeTrash(TrashState{});
    storeOverview(FolderOverview::empty());
    if (!(wikiTargets_ == WikiTargets{})) {
        disposer_.dispose(std::exchange(wikiTargets_, WikiTargets{}));
        emit wikiTargetsChanged();
    }
    storeSelection(Selection(FolderSelection::folder(FolderPath::root())));
    setAwaiting(std::nullopt);
    leftOutTold_.clear();
    storeLeftOutFound({});

    if (!port)
        return;
    port_ = port;
    // The stream is asked for after begin has returned, as its own job on this thread.
    QMetaObject::invokeMethod(
        this, [this, port = std::move(port), subscription] { listen(port, subscription); }, Qt::QueuedConnection);
}

void Library::listen(std::shared_ptr<FolderPort> port, std::uint64_t subscription)
{
    if (subscription != subscription_)
        return;
    events_ = port->events();
    if (!events_.isValid())
        return;
    events_.consume(this, [this, subscription](LibraryEvent event) {
        if (subscription != subscription_)
            return;
        take(std::move(event));
        emit changesArrived();
    });
}

void Library::take(LibraryEvent event)
{
    const bool sliced = state_.phase() == LibraryState::Phase::loading() && isWorthSlicing(event);
    if (!sliced) {
        if (!waiting_.empty()) {
            waiting_.push_back(std::move(event));
            return;
        }
        applyNow(event);
        disposer_.dispose(std::move(event));
        return;
    }
    const std::size_t before = waiting_.size();
    queueOpened(waiting_, std::move(event), disposer_);
    std::size_t work = 0;
    for (auto queued = waiting_.begin() + std::ptrdiff_t(before); queued != waiting_.end(); ++queued)
        work += sliceWork(*queued);
    // A small batch behind a large one still waiting (the trash and the end of the read
    // behind a flat folder) leaves the large one its slices: many small ones would cost the
    // window more turns than the notes are worth.
    const std::size_t share = std::max<std::size_t>(1, (work + slicesPerBatch - 1) / slicesPerBatch);
    smallestSlice_ = before == 0 ? share : std::max(smallestSlice_, share);
    waitingWork_ += work;
    if (!slicing_.isActive())
        slicing_.start();
}

void Library::applySlice()
{
    if (waiting_.empty())
        return;
    // Sized from the time the slice cost this thread: on a busy machine the thread is set
    // aside now and then, and a slice that waited meanwhile would make the next one too
    // small, as a quick one between waits would make it too large.
    const std::int64_t started = threadCpuNanoseconds();
    const std::size_t sized = std::max(sliceSize_, smallestSlice_);
    // A slice of the first notes alone teaches nothing of the size of the next ones.
    const bool first = state_.noteCount(FolderSelection::allNotes()) == 0;
    const std::size_t count = nextSliceEvents(waiting_, sized, waitingWork_, first);
    std::size_t work = 0;
    std::vector<LibraryEvent> slice;
    slice.reserve(count);
    for (auto taken = waiting_.begin(); taken != waiting_.begin() + std::ptrdiff_t(count); ++taken) {
        work += sliceWork(*taken);
        slice.push_back(std::move(*taken));
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(count));
    waitingWork_ -= std::min(waitingWork_, work);
    LibraryEvent applied = count == 1 ? std::move(slice.front()) : LibraryEvent::batch(std::move(slice));
    applyNow(applied);
    // Freeing the slice's names and excerpts here would wait on the heaps of the reading
    // threads, which they hold while they read on.
    disposer_.dispose(std::move(applied));
    const double took = std::max(1.0, double(threadCpuNanoseconds() - started));
    // Only a slice near the size asked for tells what that size costs: a rest or the first
    // notes may be much smaller.
    if (2 * work >= sized && !first)
        sliceSize_ = std::clamp<std::size_t>(std::size_t(double(work) * sliceBudgetNs / took), 1, 1 << 20);
    if (!waiting_.empty())
        slicing_.start();
    else
        tellWikiTargets();
}

void Library::apply(const LibraryEvent& event)
{
    while (!waiting_.empty())
        applySlice();
    slicing_.stop();
    applyNow(event);
}

void Library::applyNow(const LibraryEvent& event)
{
    // The state is reduced in place: copying a project of many notes for every saved note
    // would cost what the project weighs, not what the event touches.
    const bool stateChanged = state_.apply(event);
    // Only a listing of the trash changes it; anything else would copy it for nothing.
    std::optional<TrashState> trash;
    if (readsTrash(event))
        trash = trash_;
    const bool trashChanged = trash && TrashStates::applying(*trash, event);
    if (!stateChanged && !trashChanged) {
        // A note's file was written and it reads as before: its date, excerpt and colour
        // tell nothing of a change past the excerpt under the same date.
        if (event.kind() == LibraryEvent::Kind::noteRead)
            emit noteReadAsBefore(event.entry().path);
        return;
    }

    if (stateChanged) {
        ++revision_;
        emit this->stateChanged(LibraryChange::touching(state_.touchedNotes()));
        // The targets follow every slice of a read, but are told once, when the read is in:
        // whoever follows them would otherwise go over them all at every slice.
        if (followTouched(wikiTargets_, state_)) {
            targetsUntold_ = true;
            if (waiting_.empty())
                tellWikiTargets();
        }
        if (overview_.follow(state_))
            emit overviewChanged();
        // Only a folder's reading leaves a name out, and the end of the first read tells them.
        const LibraryEvent::Kind kind = event.kind();
        if (kind == LibraryEvent::Kind::folderRead || kind == LibraryEvent::Kind::batch
            || kind == LibraryEvent::Kind::loaded)
            tellLeftOut();
    }
    if (trashChanged)
        storeTrash(std::move(*trash));
    select(selection_);
}

void Library::tellWikiTargets()
{
    if (!targetsUntold_)
        return;
    targetsUntold_ = false;
    AppLog::app(AppLog::Level::debug, QStringLiteral("wikilinks: tree rebuilt"));
    emit wikiTargetsChanged();
}

void Library::tellLeftOut()
{
    // The first read comes in batches: the files it leaves out are told together at its end.
    if (state_.phase() != LibraryState::Phase::ready())
        return;
    // Only the folders that left something out are gone over: every batch of the
    // project's own writes comes here, and a large project has tens of thousands.
    QStringList found;
    for (const auto& [folder, names] : state_.leftOutByFolder())
        for (const QString& name : names)
            if (const QString file = folder.appending(name).description(); !leftOutTold_.contains(file)) {
                leftOutTold_.insert(file);
                found.append(file);
            }
    if (found.isEmpty())
        return;
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return text::compareScalars(a, b) < 0; });
    storeLeftOutFound(std::move(found));
}

void Library::storeLeftOutFound(QStringList found)
{
    if (found == leftOutFound_)
        return;
    leftOutFound_ = std::move(found);
    emit leftOutFoundChanged();
}

void Library::select(const Selection& requested)
{
    auto result = requested.reconciled(state_, trash_.notes, awaiting_);
    storeSelection(std::move(result.selection));
    setAwaiting(std::move(result.awaited));
}

void Library::setLayout(NotesLayout layout)
{
    if (layout == layout_)
        return;
    layout_ = layout;
    emit layoutChanged();
}

void Library::setAwaiting(std::optional<AwaitedWrite> write)
{
    if (write == awaiting_)
        return;
    awaiting_ = std::move(write);
    emit awaitingChanged();
}

void Library::expect(const AwaitedWrite& write, const std::optional<NotePath>& pinning)
{
    AwaitedWrite merged = write.followingMoves(awaiting_);
    const NotesLayout layout = merged.layout(layout_);
    setAwaiting(std::move(merged));
    setLayout(layout);
    select(pinning ? selection_.pinning(*pinning) : selection_);
}

void Library::cancelAwaited(const AwaitedWrite& write)
{
    if (awaiting_ && *awaiting_ == write)
        setAwaiting(std::nullopt);
    select(selection_);
}

void Library::selectNote(const NotePath& note, const std::optional<NotePath>& pinned)
{
    setLayout(NotesLayout::list);
    select(selectionOf(note, pinned));
}

void Library::showNote(const NotePath& note, const std::optional<NotePath>& pinned)
{
    setAwaiting(AwaitedWrite::created(note, NoteStart::text));
    setLayout(NotesLayout::list);
    select(selectionOf(note, pinned));
}

Selection Library::selectionOf(const NotePath& note, const std::optional<NotePath>& pinned) const
{
    return Selection::make(selection_.folder, {note}, pinned);
}

std::optional<NoteEntry> Library::entry(const NotePath& path) const
{
    if (const NoteEntry* held = state_.notes().find(path))
        return *held;
    if (auto it = trash_.notes.find(path); it != trash_.notes.end())
        return it->second;
    return std::nullopt;
}

void Library::storeTrash(TrashState trash)
{
    if (trash == trash_)
        return;
    trash_ = std::move(trash);
    emit trashChanged();
}

void Library::storeOverview(FolderOverview overview)
{
    if (overview == overview_)
        return;
    overview_ = std::move(overview);
    emit overviewChanged();
}

void Library::storeSelection(Selection selection)
{
    if (selection == selection_)
        return;
    selection_ = std::move(selection);
    emit selectionChanged();
}

}  // namespace pennwick

#include "moc_Library.cpp"
