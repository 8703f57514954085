/*
 * Plays a project folder in memory: folders, notes, images and the Trash live in one tree behind
 * one mutex. A write checks its arguments, changes the tree inside write() and collects events,
 * which are broadcast before the lock is released; the caller gets its result one posted job
 * later. A new listener first receives the whole state as one batch and then joins the list for
 * later changes. Time stands still, so whatever is written gets the moment passed to the
 * constructor. A refusal passed there makes write() fail before it touches the tree.
 */
#include "app/models/fixture-folder/FixtureFolder.h"

#include "app/models/fixture-folder/FixtureTree.h"
#include "core/markdown/ImageAttachment.h"
#include "core/organizing/Organizing.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/ItemName.h"
#include "core/project-model/NoteName.h"
#include "core/text/Text.h"
#include "platform/execution/RunOn.h"

#include <QFileInfo>

#include <algorithm>

namespace pennwick {
namespace {

// The caller resumes as a job posted after the events it caused, so listeners on its
// thread have handled them by then, as with a folder on disk.
auto handedOver()
{
    // The job is empty because only its place in the queue counts. It has to be posted after
    // write() has broadcast, so each write awaits this last.
    return runOn(currentExecutor(), [] {});
}

// Widened to 64 bits before the multiplication: 40,000,000 minutes are 2,400,000,000 seconds, more
// than a 32-bit int holds.
Instant minutesBefore(Instant now, int minutes) { return now - Duration::fromSeconds(std::int64_t(minutes) * 60); }

// A Trash write that fails partway still tells what the Trash now holds.
void fail(std::vector<LibraryEvent>& events, const FixtureFolder::Tree& tree)
{
    // Goes behind the events of the items that went through before the failure. write() sends them
    // all, even though the result is an error.
    events.push_back(LibraryEvent::trashRead(tree.trashContents()));
}

// Orders by the type’s own operator<, and equal items keep their order. The vector is taken by
// value, so callers can move theirs in.
template <typename T>
std::vector<T> sortedByDescription(std::vector<T> items)
{
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a < b; });
    return items;
}

}  // namespace

FixtureFolder::FixtureFolder(QString name, const std::vector<Note>& notes, Instant now, std::optional<WriteFailure> refusal)
    : name_(std::move(name)), now_(now), refusal_(refusal), tree_(std::make_unique<Tree>())
{
    // The root has to be there even without notes, because creating something in a folder first
    // checks that the tree contains it.
    tree_->folders.insert(FolderPath::root());
    for (const Note& note : notes) {
        tree_->insertWithAncestors(note.folder);
        const Instant modified = minutesBefore(now, note.minutesAgo);
        // Without a creation age of its own a note counts as created when it was last modified.
        const Instant created = note.createdMinutesAgo ? minutesBefore(now, *note.createdMinutesAgo) : modified;
        // The key carries the file extension, so the title “Plan” is stored as “Plan.md”. Of two
        // notes with the same folder and title the later one wins.
        tree_->notes.insert_or_assign(NotePath(note.folder, note.title + QStringLiteral(".md")),
                                      Stored{note.text, modified, created, note.color});
    }
}

// Defaulted here and not in the header, because the unique_ptr can only destroy a Tree whose full
// definition is known.
FixtureFolder::~FixtureFolder() = default;

std::vector<ProjectItem> FixtureFolder::revealedItems() const
{
    // The revealed items have a mutex of their own, so reading them does not wait for a write to
    // the tree. The copy is made while the lock is held.
    std::lock_guard lock(revealedMutex_);
    return revealed_;
}

// Runs one change with the tree locked. A configured refusal returns before the lock, so work does
// not run and no event goes out.
template <typename T, typename Work>
Expected<T, WriteFailure> FixtureFolder::write(Work&& work)
{
    if (refusal_)
        return Unexpected(*refusal_);
    std::lock_guard lock(treeMutex_);
    std::vector<LibraryEvent> events;
    // The events are sent whether work succeeded or not: a relocation that fails at its second
    // move has already made its first, and listeners must hear of it. Broadcasting under the lock
    // keeps the events in the order of the changes.
    Result<T> result = work(*tree_, events);
    tree_->broadcast(std::move(events));
    return result;
}

EventStream<LibraryEvent> FixtureFolder::events()
{
    auto [stream, continuation] = EventStream<LibraryEvent>::make();
    // One lock covers both the snapshot and the registration below. If it were released in
    // between, a write could land there and the new listener would never hear of it.
    std::lock_guard lock(treeMutex_);
    std::vector<FolderPath> shown;
    // Folders in the Trash are left out here, because the trashRead event reports them.
    for (const FolderPath& f : tree_->folders)
        if (!ProjectTrash::contains(f))
            shown.push_back(f);
    // Depth decides first, so a parent is always read before its children: “B” with one component
    // comes before “A/C” with two. Within one depth the description decides.
    std::sort(shown.begin(), shown.end(), [](const FolderPath& a, const FolderPath& b) {
        return a.components.size() < b.components.size() ||
               (a.components.size() == b.components.size() && text::less(a.description(), b.description()));
    });
    std::vector<LibraryEvent> all;
    for (const FolderPath& f : shown)
        all.push_back(LibraryEvent::folderRead(f, tree_->contents(f)));
    all.push_back(LibraryEvent::trashRead(tree_->trashContents()));
    // Closes the batch, after all folders and the Trash, so a listener that reaches it has the
    // complete state.
    all.push_back(LibraryEvent::loaded());
    continuation.yield(LibraryEvent::batch(std::move(all)));
    tree_->listeners.push_back(continuation);
    return std::move(stream);
}

NoteSource FixtureFolder::source(const NotePath& note) const
{
    std::lock_guard lock(treeMutex_);
    const auto found = tree_->notes.find(note);
    // An unknown note gives an empty text and no error.
    return NoteSource::text(found == tree_->notes.end() ? QString() : found->second.text);
}

PortWrite<NoteEntry> FixtureFolder::createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken)
{
    // The name is checked before write(), so an invalid one reports its own error even when a
    // refusal is configured.
    auto cleaned = ItemName::validate(title);
    if (!cleaned)
        co_return Unexpected(cleaned.error());
    auto result = write<NoteEntry>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<NoteEntry> {
        if (!tree.folders.contains(folder))
            return Unexpected(WriteFailure::missing);
        // The names already in the folder and the naming rule together decide on the filename and
        // on whether a note is made at all. Any kind but create means that the name is in use.
        const NoteCreation creation = NoteName::filename(*cleaned, naming, tree.names(folder));
        const NotePath path(folder, creation.filename());
        // Only this branch stores something. A note that already exists keeps its text, dates and
        // color, and its entry is returned as if it had just been made.
        if (creation.kind() == NoteCreation::Kind::create)
            tree.notes.insert_or_assign(path, Stored{QString(), now_, now_, NoteColor::none});
        else if (!tree.notes.contains(path))
            return Unexpected(WriteFailure::nameTaken);  // the name belongs to a folder
        NoteEntry entry = tree.entry(path);
        events.push_back(LibraryEvent::noteRead(entry));
        return entry;
    });
    // The tree’s lock ended with write(), so it is not held while the coroutine is suspended.
    co_await handedOver();
    co_return result;
}

PortWrite<FolderPath> FixtureFolder::createFolder(FolderPath parent, QString name, CancelToken)
{
    auto cleaned = ItemName::validate(name);
    if (!cleaned)
        co_return Unexpected(cleaned.error());
    auto result = write<FolderPath>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<FolderPath> {
        if (!tree.folders.contains(parent))
            return Unexpected(WriteFailure::missing);
        // The name is worked out against those the parent already has, so a clash leads to another
        // name and not to an error. The caller must use the returned path, which can differ from
        // the one it asked for.
        FolderPath made = parent.appending(NoteName::freeFolderName(*cleaned, tree.names(parent)));
        tree.folders.insert(made);
        events.push_back(LibraryEvent::folderRead(made, FolderContents{}));
        return made;
    });
    co_await handedOver();
    co_return result;
}

PortWrite<void> FixtureFolder::relocate(std::unordered_map<ProjectItem, ProjectItem> moves,
                                        std::unordered_map<NotePath, NotePath>, std::optional<LinkRewriting> links,
                                        CancelToken)
{
    // The map has no fixed order. Sorting by the old place makes the moves and their events come
    // out the same each time.
    std::vector<std::pair<ProjectItem, ProjectItem>> ordered(moves.begin(), moves.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // All moves are checked before the first is made, so one forbidden pair stops the whole
    // request with the tree unchanged.
    for (const auto& [from, to] : ordered)
        if (auto checked = from.checkMove(to); !checked)
            co_return Unexpected(checked.error());
    auto result = write<void>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<void> {
        for (const auto& [from, to] : ordered) {
            if (from == to)
                continue;
            if (auto moved = tree.move(from, to, events); !moved)
                return moved;
        }
        // The links come after all moves, because the notes are looked up at their new paths.
        // Without a rewriting, or with a deferred one, the moves are the whole job.
        if (!links || links->isDeferred())
            return {};
        // Without a search every note the rewriting names is a candidate.
        const LinkRewriting::Rewriter rewriter = links->rewriter();
        for (const NoteMove& move : LinkRewriting::candidates(std::nullopt, *links)) {
            const auto found = tree.notes.find(move.to);
            if (found == tree.notes.end())
                continue;
            // No result means there is nothing to change: the note keeps its modification date and
            // no event is sent for it.
            if (auto rewritten = rewriter.rewrite(found->second.text, move)) {
                found->second.text = std::move(*rewritten);
                found->second.modified = now_;
                events.push_back(LibraryEvent::noteRead(tree.entry(move.to)));
            }
        }
        return {};
    });
    co_await handedOver();
    co_return result;
}

PortWrite<std::vector<TrashedItem>> FixtureFolder::trash(std::vector<ProjectItem> items, CancelToken)
{
    // Checks the whole list up front, so a forbidden item fails the request before anything has
    // moved.
    if (auto checked = Organizing::checkTrashable(items); !checked)
        co_return Unexpected(checked.error());
    auto result = write<std::vector<TrashedItem>>(
        [&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<std::vector<TrashedItem>> {
            std::vector<TrashedItem> trashed;
            for (const ProjectItem& item : items) {
                const ProjectItem wished = ProjectTrash::destination(item);
                const FolderPath holder = wished.isNote() ? wished.noteIf()->folder : *wished.folderIf()->parent();
                // The place inside the Trash must exist before its names are read and the item is
                // moved there.
                tree.insertWithAncestors(holder);
                // Picks the final location with the names already in that holder in mind, so it
                // can differ from the wished one.
                const ProjectItem location = ProjectTrash::putBackTarget(wished, tree.names(holder));
                // The events of the move itself are dropped. Listeners hear that the item is gone
                // from its old place and, once at the end, what the Trash now holds.
                std::vector<LibraryEvent> unsent;
                if (auto moved = tree.move(item, location, unsent); !moved) {
                    // Items trashed before this one stay in the Trash, and their events are
                    // already in the list.
                    fail(events, tree);
                    return Unexpected(moved.error());
                }
                // Pairs the old place with the actual location, which is the pair putBack() needs
                // to reverse the step.
                trashed.push_back(TrashedItem{item, location});
                events.push_back(item.isNote() ? LibraryEvent::noteGone(*item.noteIf())
                                               : LibraryEvent::folderGone(*item.folderIf()));
            }
            events.push_back(LibraryEvent::trashRead(tree.trashContents()));
            return trashed;
        });
    co_await handedOver();
    co_return result;
}

PortWrite<void> FixtureFolder::putBack(std::vector<TrashedItem> items, CancelToken)
{
    // Both ends are checked before anything moves: the location must lie in the Trash, and the
    // item must be something that could have been trashed.
    for (const TrashedItem& t : items) {
        if (auto inTrash = t.location.checkInTrash(); !inTrash)
            co_return Unexpected(inTrash.error());
        if (auto trashable = t.item.checkTrashable(); !trashable)
            co_return Unexpected(trashable.error());
    }
    auto result = write<void>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<void> {
        for (const TrashedItem& t : items) {
            const FolderPath holder = t.item.isNote() ? t.item.noteIf()->folder : *t.item.folderIf()->parent();
            // The original folder may have been deleted or moved since, so it is made again with
            // its ancestors if needed.
            tree.insertWithAncestors(holder);
            // Another item may have taken the old name in the meantime. The events below therefore
            // use this place and not the original one.
            const ProjectItem place = ProjectTrash::putBackTarget(t.item, tree.names(holder));
            std::vector<LibraryEvent> unsent;
            if (auto moved = tree.move(t.location, place, unsent); !moved) {
                fail(events, tree);
                return moved;
            }
            // Must follow the move, since the folder that held the item in the Trash can only be
            // empty once the item has left it.
            tree.removeEmptyHolders(t.location);
            if (const NotePath* note = place.noteIf()) {
                events.push_back(LibraryEvent::noteRead(tree.entry(*note)));
            } else {
                // A folder brings its contents back with it, so its whole subtree is reported,
                // while a note needs just one event.
                for (LibraryEvent& e : tree.subtreeRead(*place.folderIf()))
                    events.push_back(std::move(e));
            }
        }
        events.push_back(LibraryEvent::trashRead(tree.trashContents()));
        return {};
    });
    co_await handedOver();
    co_return result;
}

PortWrite<void> FixtureFolder::deleteNow(std::vector<ProjectItem> items, CancelToken)
{
    // One item outside the Trash rejects the request before anything is deleted.
    for (const ProjectItem& item : items)
        if (auto checked = item.checkInTrash(); !checked)
            co_return Unexpected(checked.error());
    // A folder comes before the items inside it.
    items = sortedByDescription(std::move(items));
    auto result = write<void>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<void> {
        for (const ProjectItem& item : items) {
            if (const FolderPath* folder = item.folderIf()) {
                if (!tree.folders.contains(*folder)) {
                    fail(events, tree);
                    return Unexpected(WriteFailure::missing);
                }
                tree.removeSubtree(*folder);
            } else {
                // erase() returns how many notes it removed, so zero means that there was no such
                // note.
                if (!tree.notes.erase(*item.noteIf())) {
                    fail(events, tree);
                    return Unexpected(WriteFailure::missing);
                }
            }
            tree.removeEmptyHolders(item);
        }
        events.push_back(LibraryEvent::trashRead(tree.trashContents()));
        return {};
    });
    co_await handedOver();
    co_return result;
}

PortWrite<void> FixtureFolder::emptyTrash(CancelToken)
{
    auto result = write<void>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<void> {
        tree.removeSubtree(ProjectTrash::folder());
        // Removing the subtree takes the Trash folder along, so it is put back empty.
        tree.folders.insert(ProjectTrash::folder());
        events.push_back(LibraryEvent::trashRead(tree.trashContents()));
        return {};
    });
    co_await handedOver();
    co_return result;
}

PortWrite<void> FixtureFolder::setColor(NoteColor color, std::unordered_set<NotePath> notes, CancelToken)
{
    std::vector<NotePath> ordered(notes.begin(), notes.end());
    // A set has no fixed order. Sorting settles the order of the events and at which note a
    // failure stops.
    std::sort(ordered.begin(), ordered.end());
    auto result = write<void>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<void> {
        for (const NotePath& note : ordered) {
            const auto found = tree.notes.find(note);
            // Notes colored before the missing one keep their new color, and their events still go
            // out.
            if (found == tree.notes.end())
                return Unexpected(WriteFailure::missing);
            // Only the color changes. The modification date stays, unlike when links are
            // rewritten.
            found->second.color = color;
            events.push_back(LibraryEvent::noteRead(tree.entry(note)));
        }
        return {};
    });
    co_await handedOver();
    co_return result;
}

void FixtureFolder::reveal(std::vector<ProjectItem> items)
{
    std::lock_guard lock(revealedMutex_);
    // Replaces the earlier list, so revealedItems() returns just the latest request.
    revealed_ = std::move(items);
}

QCoro::Task<SearchHits> FixtureFolder::search(SearchQuery query, std::unordered_set<NotePath> notes, CancelToken)
{
    // The query travels back with the hits, so the caller can tell which search they answer.
    SearchHits hits{query, {}};
    // A query without words looks for nothing, as on disk.
    if (query.isActive()) {
        // The lock spans the whole loop, so all notes are compared in the same state of the tree.
        // Notes that are no longer there are passed over.
        std::lock_guard lock(treeMutex_);
        for (const NotePath& note : notes) {
            const auto found = tree_->notes.find(note);
            if (found != tree_->notes.end() && query.matches(note.title(), found->second.text))
                hits.notes.insert(note);
        }
    }
    co_return hits;
}

QCoro::Task<ImageThumbnail> FixtureFolder::thumbnail(ImageFile, int)
{
    // No image is decoded, so the answer is the same for every file and size, even for an image
    // that addImage() has just stored.
    co_return ImageThumbnail::unreadable();
}

PortWrite<QString> FixtureFolder::addImage(NewImage image, NotePath note, CancelToken)
{
    auto result = write<QString>([&](Tree& tree, std::vector<LibraryEvent>& events) -> Result<QString> {
        if (!tree.folders.contains(note.folder))
            return Unexpected(WriteFailure::missing);
        QString extension;
        QByteArray bytes;
        // Pasted data brings its bytes, which must pass the size check, and a format that gives
        // the extension.
        if (const auto* pasted = image.source.bytesIf()) {
            if (auto size = ImageAttachment::checkBytes(pasted->data.size()); !size)
                return Unexpected(size.error());
            extension = PastedImageFormats::fileExtension(pasted->format);
            bytes = pasted->data;
        } else {
            // A file is not opened: only the suffix of its path is used, and the image is stored
            // with empty bytes.
            extension = QFileInfo(image.source.fileIf()->path()).suffix();
        }
        const FolderPath folder = ImageAttachment::folder(note.folder);
        const QString filename = ImageAttachment::filename(extension);
        // Does nothing if the folder is already there. It comes before the event, which reads the
        // folder’s contents with the new image in place.
        tree.folders.insert(folder);
        tree.images.insert_or_assign(ImageFile(folder, filename), std::move(bytes));
        events.push_back(LibraryEvent::folderRead(folder, tree.contents(folder)));
        // The caller gets the path to link to. The note’s own text is not changed here.
        return ImageAttachment::linkPath(filename);
    });
    co_await handedOver();
    co_return result;
}

}  // namespace pennwick
