/*
 * Moves notes and folders into the project's trash and back out, deletes them there for good, and
 * completes a trashing or putting back that was cut short. Requests are checked as a whole before
 * anything on disk changes, then carried out item by item, stopping at the first failure or when
 * cancelled. Trashing and putting back share one path: survey the pictures, save the intent, move
 * the items, carry the pictures, drop the record. Once past the checks, work ends in finish(),
 * which announces what was done even after a failure.
 */
#include "app/models/project-folder/DiskTrash.h"

#include "app/models/project-folder/PictureCarriage.h"
#include "core/organizing/Organizing.h"
#include "platform/app-log/AppLog.h"
#include "platform/coordination/FileCoordination.h"

#include <QScopeGuard>

#include <algorithm>

namespace pennwick {

namespace {

// The folder that holds an item: a note's folder, a folder's parent.
FolderPath holderOf(const ProjectItem& item)
{
    // The dereference of folderIf() below relies on an item being either a note or a folder. A
    // top-level folder has no parent and yields the root.
    if (const NotePath* note = item.noteIf())
        return note->folder;
    return item.folderIf()->parent().value_or(FolderPath::root());
}

// Inside the trash, a folder without a parent is held by the trash itself.
FolderPath holderInTrash(const ProjectItem& item)
{
    // Used for items that already lie in the trash, so that checkTrashPath() gets a path inside
    // it: for a holder that is the root, it would have no trash folder to look at.
    const FolderPath holder = holderOf(item);
    return holder.isRoot() ? ProjectTrash::folder() : holder;
}

// Bounds the retries when other programs keep taking the chosen name: after the tenth collision
// moveToFreeName() gives up with the "file exists" error instead of looping on.
constexpr int mostNamingAttempts = 10;

}  // namespace

// Walks the folder's ancestors and looks only at those in the trash; the ones outside it are
// passed over. A folder that does not exist yet passes, since moveToFreeName() makes it later.
// Both a link and a plain file in a folder's place are refused as not permitted, but only the link
// is logged.
Expected<void, WriteFailure> DiskTrash::checkTrashPath(const FolderPath& folder) const
{
    for (const FolderPath& prefix : folder.ancestors()) {
        if (!ProjectTrash::contains(prefix))
            continue;
        const auto facts = disk_.folder.facts(DiskWriting::at(prefix));
        if (!facts)
            continue;  // not made yet
        // A trash that is a link, or holds one on the way, could put notes outside the
        // project: refused as any path into the trash that is not a plain folder is.
        if (facts->isSymbolicLink) {
            AppLog::app(AppLog::Level::error,
                        AppLog::format(u"trash: link not followed at %{public}s", {prefix.description()}));
            return Unexpected(WriteFailure::notPermitted);
        }
        if (!facts->isDirectory)
            return Unexpected(WriteFailure::notPermitted);
    }
    return {};
}

// Returns the place the item really got, which can differ from `wished` when that name is taken;
// callers must go on with the returned item, not with the one they asked for.
FileResult<ProjectItem> DiskTrash::moveToFreeName(const ProjectItem& item, const ProjectItem& wished) const
{
    // Made one folder at a time, none reached through a link.
    const RootedPath holder = DiskWriting::at(holderOf(wished));
    // The holder has to exist before its names can be read and before anything can be moved into
    // it.
    if (auto made = disk_.coordinatedWrite(holder, WritingOptions::none, [&] { return disk_.folder.makeFolders(holder); });
        !made)
        return Unexpected(made.error());
    const auto names = disk_.folder.names(holder);
    if (!names)
        return Unexpected(names.error());
    // The names are a snapshot, so a candidate that is free here may be taken by the time of the
    // move. The move itself settles it by failing with "file exists", which leads to another
    // attempt.
    QStringList taken = names->taken();
    for (int attempt = 0; attempt < mostNamingAttempts; ++attempt) {
        const ProjectItem candidate = ProjectTrash::putBackTarget(wished, taken);
        const auto moved = disk_.coordinatedMove(DiskWriting::at(item), DiskWriting::at(candidate));
        if (moved)
            return candidate;
        // Only a name collision is worth another attempt; other errors would not be cured by a new
        // name and go straight back to the caller.
        if (moved.error().code != FileError::fileWriteFileExists)
            return Unexpected(moved.error());
        // Another program took the name meanwhile.
        taken.append(DiskWriting::at(candidate).name());
    }
    return Unexpected(FileError::make(FileError::fileWriteFileExists));
}

// Stops at the first folder that cannot be removed, such as one that still holds something. That
// suits a list running from the innermost folder outwards, where a folder that stays keeps those
// around it from being empty.
void DiskTrash::removeEmptyFolders(const std::vector<FolderPath>& folders) const
{
    for (const FolderPath& folder : folders)
        if (!disk_.folder.removeEmptyFolder(DiskWriting::at(folder)))
            break;
}

// The trash is read anew for the last event, so this must come after the disk work. `events` is
// moved from here, so a caller must not use it afterwards. Without an error the result is success,
// which is why some callers ignore it.
Expected<void, WriteFailure> DiskTrash::finish(std::vector<LibraryEvent>& events,
                                               const std::optional<AnyError>& error) const
{
    events.push_back(disk_.trashRead());
    disk_.broadcast(std::move(events));
    if (error)
        return Unexpected(WriteFailures::from(*error));
    return {};
}

Expected<void, WriteFailure> DiskTrash::checkTrashing(const std::vector<ProjectItem>& items) const
{
    if (auto checked = Organizing::checkTrashable(items); !checked)
        return checked;
    // Looks at the folders the items would land in, before the first item moves.
    for (const ProjectItem& item : items) {
        if (auto safe = checkTrashPath(holderOf(ProjectTrash::destination(item))); !safe)
            return safe;
    }
    return {};
}

// Checks both ends of each entry: the location must lie in the trash and be reached through plain
// folders, and the original place must be one that could be trashed from.
Expected<void, WriteFailure> DiskTrash::checkPuttingBack(const std::vector<TrashedItem>& items) const
{
    for (const TrashedItem& entry : items) {
        if (auto inTrash = entry.location.checkInTrash(); !inTrash)
            return inTrash;
        if (auto trashable = entry.item.checkTrashable(); !trashable)
            return trashable;
        if (auto safe = checkTrashPath(holderInTrash(entry.location)); !safe)
            return safe;
    }
    return {};
}

// Without a record nothing is kept. A record that cannot be written is only logged: the operation
// goes on, but could then not be completed after a stop.
void DiskTrash::keepIntent(const TrashIntent& intent) const
{
    if (record_ && !record_->saveBytes(intent.encode()))
        AppLog::app(AppLog::Level::error, QStringLiteral("trash record not written"));
}

// Returns the items with the places they really got in the trash. A cancelled run is no failure:
// with five items and a cancel after two, it returns those two.
Expected<std::vector<TrashedItem>, WriteFailure> DiskTrash::trash(const std::vector<ProjectItem>& items)
{
    if (auto checked = checkTrashing(items); !checked)
        return Unexpected(checked.error());

    // Only notes chosen by themselves are listed here; a chosen folder moves as a whole, with what
    // lies in it.
    std::unordered_map<NotePath, FolderPath> moving;
    std::unordered_set<NotePath> oneByOne;
    for (const ProjectItem& item : items)
        if (const NotePath* note = item.noteIf()) {
            moving.insert_or_assign(*note, ProjectTrash::destinationFolder(note->folder));
            oneByOne.insert(*note);
        }
    const PictureCarriage pictures(disk_);
    std::vector<LibraryEvent> events;
    // No link follows a picture into the trash: one that any note left behind shows stays
    // where it is, and the trashed note takes a copy.
    const auto carriage = pictures.survey(moving, oneByOne, [&] { return pictures.everyNote(); });
    if (!carriage)
        return Unexpected(finish(events, carriage.error()).error());

    // However this ends, what it did stays done and is told; only a stopped program
    // leaves the record for the next opening.
    TrashIntent intent {TrashIntent::Kind::trash, {}, ImageRelocation::plan(*carriage, oneByOne, false)};
    // Records the wished destinations, not the names finally found. complete() depends on this: it
    // refuses a trashing entry whose location differs from ProjectTrash::destination().
    for (const ProjectItem& item : items)
        intent.items.push_back(TrashedItem {item, ProjectTrash::destination(item)});
    keepIntent(intent);
    const auto kept = qScopeGuard([&] {
        if (record_)
            record_->remove();
    });

    std::vector<TrashedItem> trashed;
    std::unordered_set<NotePath> moved;
    std::optional<PlatformError> failure;
    for (const ProjectItem& item : items) {
        if (disk_.isCancelled())
            break;
        const auto location = moveToFreeName(item, ProjectTrash::destination(item));
        if (!location) {
            failure = location.error();
            break;
        }
        trashed.push_back(TrashedItem{item, *location});
        if (const NotePath* note = item.noteIf()) {
            moved.insert(*note);
            events.push_back(LibraryEvent::noteGone(*note));
        } else {
            events.push_back(LibraryEvent::folderGone(*item.folderIf()));
        }
    }
    // Planned anew from the notes that did move; the plan in the record assumed that all of them
    // would. This runs after a failure too, so that notes already in the trash get their pictures.
    const auto carried = pictures.carry(ImageRelocation::plan(*carriage, moved, failure.has_value()), events);
    // A failed item move is reported ahead of a failure to carry pictures.
    if (failure)
        return Unexpected(finish(events, *failure).error());
    if (!carried)
        return Unexpected(finish(events, carried.error()).error());
    (void)finish(events, std::nullopt);
    return trashed;
}

Expected<void, WriteFailure> DiskTrash::putBack(const std::vector<TrashedItem>& items)
{
    if (auto checked = checkPuttingBack(items); !checked)
        return checked;

    // Keyed by the places in the trash, where the notes lie now, with the folders they return to
    // as values. `moved` below has to use the same trash paths to match this survey.
    std::unordered_map<NotePath, FolderPath> moving;
    std::unordered_set<NotePath> oneByOne;
    for (const TrashedItem& entry : items)
        if (entry.location.isNote() && entry.item.isNote()) {
            moving.insert_or_assign(*entry.location.noteIf(), entry.item.noteIf()->folder);
            oneByOne.insert(*entry.location.noteIf());
        }
    const PictureCarriage pictures(disk_);
    std::vector<LibraryEvent> events;
    const auto carriage = pictures.survey(moving, oneByOne);
    if (!carriage)
        return finish(events, carriage.error());

    keepIntent(TrashIntent {TrashIntent::Kind::putBack, items, ImageRelocation::plan(*carriage, oneByOne, false)});
    const auto kept = qScopeGuard([&] {
        if (record_)
            record_->remove();
    });

    std::unordered_set<NotePath> moved;
    std::optional<PlatformError> failure;
    for (const TrashedItem& entry : items) {
        if (disk_.isCancelled())
            break;
        const auto place = moveToFreeName(entry.location, entry.item);
        if (!place) {
            failure = place.error();
            break;
        }
        // Clears away trash folders that existed only to hold this item.
        removeEmptyFolders(ProjectTrash::enclosingFolders(entry.location));
        // A note is announced by one event, while a folder needs events for what came back with
        // it. Both use the place really taken, not the one asked for.
        if (const NotePath* note = place->noteIf()) {
            if (const NotePath* from = entry.location.noteIf())
                moved.insert(*from);
            events.push_back(disk_.noteEvent(*note));
        } else {
            disk_.appendSubtree(*place->folderIf(), events);
        }
    }
    const auto carried = pictures.carry(ImageRelocation::plan(*carriage, moved, failure.has_value()), events);
    if (failure)
        return finish(events, *failure);
    if (!carried)
        return finish(events, carried.error());
    return finish(events, std::nullopt);
}

// Works from the saved intent and moves only what is still at its start. If a run over five items
// stopped after two, those two are skipped, the other three move and the result is 3.
Expected<std::int64_t, WriteFailure> DiskTrash::complete(const TrashIntent& intent)
{
    const bool trashing = intent.kind == TrashIntent::Kind::trash;
    // A record is checked as a request is: nothing of it may reach outside its place.
    std::vector<ProjectItem> starts;
    for (const TrashedItem& entry : intent.items)
        starts.push_back(entry.item);
    if (auto checked = trashing ? checkTrashing(starts) : checkPuttingBack(intent.items); !checked)
        return Unexpected(checked.error());
    // The trash location follows from the item, so a recorded one that differs is refused before
    // anything moves.
    if (trashing)
        for (const TrashedItem& entry : intent.items)
            if (!(entry.location == ProjectTrash::destination(entry.item)))
                return Unexpected(WriteFailure::notPermitted);

    // An item no longer at its start moved before the program stopped; a move is one
    // rename, so it lies whole at one end or the other.
    std::vector<LibraryEvent> events;
    std::int64_t moved = 0;
    std::optional<PlatformError> failure;
    for (const TrashedItem& entry : intent.items) {
        const ProjectItem& start = trashing ? entry.item : entry.location;
        const ProjectItem& wished = trashing ? entry.location : entry.item;
        // Asks whether the start is still there, not whether the wished place is filled: the item
        // may have landed under another free name, or something else may hold the wished one.
        if (!disk_.folder.facts(DiskWriting::at(start)))
            continue;
        const auto place = moveToFreeName(start, wished);
        if (!place) {
            failure = place.error();
            break;
        }
        if (!trashing)
            removeEmptyFolders(ProjectTrash::enclosingFolders(entry.location));
        ++moved;
    }
    // The pictures' copies land whole or not at all, and their moves are renames: what is
    // at its end already was done.
    ImagePlan rest;
    // Copies need this test at both ends, because a finished copy leaves its source in place; the
    // target's presence is what shows that it was made.
    const auto exists = [&](const ImageFile& image) { return disk_.folder.facts(DiskWriting::at(image)).hasValue(); };
    for (const ImageTransfer& copy : intent.pictures.copies)
        if (exists(copy.from) && !exists(copy.to))
            rest.copies.push_back(copy);
    for (const ImageTransfer& move : intent.pictures.moves)
        if (exists(move.from) && !exists(move.to))
            rest.moves.push_back(move);
    // Pictures are carried only when the remaining items all moved, as the recorded plan counts on
    // every note having reached its new place.
    if (!failure)
        if (auto carried = PictureCarriage(disk_).carry(rest, events); !carried)
            failure = carried.error();
    if (failure)
        return Unexpected(finish(events, *failure).error());
    (void)finish(events, std::nullopt);
    return moved;
}

// All items are checked before the first is deleted, since a deletion cannot be taken back.
// Cancelling ends the loop without an error, leaving the remaining items in the trash.
Expected<void, WriteFailure> DiskTrash::deleteNow(const std::vector<ProjectItem>& items)
{
    for (const ProjectItem& item : items) {
        if (auto inTrash = item.checkInTrash(); !inTrash)
            return inTrash;
        if (auto safe = checkTrashPath(holderInTrash(item)); !safe)
            return safe;
    }
    // A folder before what lies in it. (Sorted by address: g++ 12 warns wrongly when it
    // swaps the items themselves.)
    std::vector<const ProjectItem*> ordered;
    // The pointers refer into `items`, which must stay unchanged while `ordered` is in use.
    for (const ProjectItem& item : items)
        ordered.push_back(&item);
    std::stable_sort(ordered.begin(), ordered.end(), [](const ProjectItem* a, const ProjectItem* b) { return *a < *b; });

    std::vector<LibraryEvent> events;
    std::vector<FolderPath> deleted;
    std::optional<PlatformError> failure;
    for (const ProjectItem* each : ordered) {
        const ProjectItem& item = *each;
        if (disk_.isCancelled())
            break;
        // Chosen together with a folder that held it, it went with the folder.
        const FolderPath holder = holderOf(item);
        // With folder A and the note A/B/x both chosen, A goes first; the note's holder A/B lies
        // in A, so the note is skipped. Trying to remove it would fail on a missing file and end
        // the loop.
        if (std::any_of(deleted.begin(), deleted.end(), [&](const FolderPath& f) { return f.contains(holder); }))
            continue;
        const RootedPath path = DiskWriting::at(item);
        if (auto removed = disk_.coordinatedWrite(path, WritingOptions::forDeleting,
                                                  [&] { return disk_.folder.removeItem(path); });
            !removed) {
            failure = removed.error();
            break;
        }
        if (const FolderPath* folder = item.folderIf())
            deleted.push_back(*folder);
        removeEmptyFolders(ProjectTrash::enclosingFolders(item));
    }
    if (failure)
        return finish(events, *failure);
    return finish(events, std::nullopt);
}

// Deletes whatever the trash folder holds by name, whether or not it is a note or a folder the
// project knows. The path is checked first so that no link is followed to a folder elsewhere.
Expected<void, WriteFailure> DiskTrash::emptyTrash()
{
    if (auto safe = checkTrashPath(ProjectTrash::folder()); !safe)
        return safe;
    std::vector<LibraryEvent> events;
    std::optional<PlatformError> failure;
    const RootedPath trash = DiskWriting::at(ProjectTrash::folder());
    const auto names = disk_.folder.names(trash);
    if (!names) {
        // A trash folder that does not exist counts as already empty and gives success; other read
        // errors are reported.
        const auto code = names.error().code;
        if (code != FileError::fileReadNoSuchFile && code != FileError::fileNoSuchFile)
            failure = names.error();
    } else {
        // Hidden entries go too; the trash folder itself stays.
        for (const QString& name : names->names) {
            if (disk_.isCancelled())
                break;
            const RootedPath path = trash.appending(name);
            if (auto removed = disk_.coordinatedWrite(path, WritingOptions::forDeleting,
                                                      [&] { return disk_.folder.removeItem(path); });
                !removed) {
                failure = removed.error();
                break;
            }
        }
    }
    if (failure)
        return finish(events, *failure);
    return finish(events, std::nullopt);
}

}  // namespace pennwick
