/*
 * Works out which pictures go with moving notes, then copies or moves them on disk. survey() reads
 * the moving notes, gets the transfers from ImageRelocation, tests every target and reads the
 * notes that stay behind, writing nothing. carry() takes a finished plan and makes folders, then
 * copies, then moves, collecting events as it goes. The two share only the DiskWriting reference,
 * which must outlive this object.
 */
#include "app/models/project-folder/PictureCarriage.h"

#include "core/note-session/NoteText.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/NoteFile.h"
#include "platform/coordination/FileCoordination.h"

#include <algorithm>
#include <cerrno>

namespace pennwick {

// None means there is no plain file to speak of, and callers drop the note. A file that is there
// but too large, unreadable or undecodable gives unreadable() instead, which callers keep in their
// maps.
std::optional<NoteRead> PictureCarriage::noteRead(const NotePath& note) const
{
    const RootedPath path = DiskWriting::at(note);
    const auto facts = disk_.folder.facts(path);
    if (!facts || !facts->isRegularFile || facts->isSymbolicLink)
        return std::nullopt;
    if (!NoteText::checkSize(facts->size))
        return NoteRead::unreadable();
    // Bounded again although the size was just tested, as the file may have grown since.
    const auto contents = disk_.coordinatedRead(path, NoteText::maximumSize);
    if (!contents)
        return NoteRead::unreadable();
    auto text = NoteText::decode(contents->bytes);
    if (!text)
        return NoteRead::unreadable();
    return NoteRead::text(std::move(*text));
}

ImageArrival PictureCarriage::arrival(const ImageTransfer& transfer) const
{
    const RootedPath from = DiskWriting::at(transfer.from);
    const RootedPath to = DiskWriting::at(transfer.to);
    const auto source = disk_.folder.facts(from);
    if (!source || !source->isRegularFile || source->isSymbolicLink)
        return ImageArrival::sourceMissing;
    const auto target = disk_.folder.facts(to);
    // Only the two codes for an absent name make the place free. Any other error leaves unknown
    // what lies there, so it counts as taken.
    if (!target)
        return target.error().code == FileError::fileReadNoSuchFile || target.error().code == FileError::fileNoSuchFile
                   ? ImageArrival::free
                   : ImageArrival::taken;
    if (!target->isRegularFile || target->isSymbolicLink || target->size != source->size)
        return ImageArrival::taken;
    // Only files of one size are read, and only as far as that size.
    const auto a = disk_.folder.read(from, source->size);
    const auto b = disk_.folder.read(to, source->size);
    // If either read fails the answer is taken, because equality has to be shown by the bytes
    // themselves.
    return a && b && a->bytes == b->bytes ? ImageArrival::same : ImageArrival::taken;
}

Expected<ImageCarriage, WriteFailure> PictureCarriage::survey(const std::unordered_map<NotePath, FolderPath>& moving,
                                                              const std::unordered_set<NotePath>& oneByOne,
                                                              const Keepers& keepers,
                                                              const std::unordered_map<NotePath, NotePath>& arrived) const
{
    std::unordered_map<NotePath, NoteRead> texts;
    for (const auto& [note, destination] : moving) {
        // A note that stays in its own folder leaves its pictures where they are, so its text is
        // not needed.
        if (destination == note.folder)
            continue;
        const auto now = arrived.find(note);
        // Read where the note lies now, but stored under its former place, because that is how
        // `moving` is keyed too.
        if (auto read = noteRead(now == arrived.end() ? note : now->second))
            texts.emplace(note, std::move(*read));
    }
    ImageCarriage carriage;
    for (const auto& [note, destination] : moving)
        if (!oneByOne.contains(note))
            carriage.later.insert(note);
    carriage.survey = ImageRelocation::survey(moving, texts);
    // With no picture to carry, the staying notes need not be read and `keepers` is not called.
    if (carriage.survey.transfers.empty())
        return carriage;

    for (const auto& [transfer, users] : carriage.survey.transfers)
        carriage.arrivals.emplace(transfer, arrival(transfer));
    if (auto checked = ImageRelocation::checkCollisions(carriage.arrivals, carriage.survey); !checked)
        return Unexpected(checked.error());

    // Notes already taken to their new places are still part of this move. Without this set, the
    // folder listing below would find them there and count them as staying.
    std::unordered_set<NotePath> travellers;
    for (const auto& [former, now] : arrived)
        travellers.insert(now);
    // Adds a note that remains in place. One found both by the listing and by `keepers` is kept
    // once, since `staying` is checked first.
    const auto stay = [&](const NotePath& note) {
        if (moving.contains(note) || travellers.contains(note) || carriage.staying.contains(note))
            return;
        if (auto read = noteRead(note))
            carriage.staying.emplace(note, std::move(*read));
    };
    for (const FolderPath& folder : ImageRelocation::foldersToRead(carriage.survey)) {
        const auto names = disk_.folder.names(DiskWriting::at(folder));
        if (!names)
            continue;  // a folder that cannot be listed holds no notes
        for (const QString& name : names->names)
            if (NoteFile::isNote(name))
                stay(NotePath(folder, name));
    }
    if (keepers)
        for (const NotePath& note : keepers())
            stay(note);
    return carriage;
}

// Walks the tree breadth first, with `folders` as a queue that grows while it is read. A cancel
// ends the walk with the notes found so far, so the set may be partial.
std::unordered_set<NotePath> PictureCarriage::everyNote() const
{
    std::unordered_set<NotePath> notes;
    std::vector<FolderPath> folders{FolderPath::root()};
    for (std::size_t next = 0; next < folders.size() && !disk_.isCancelled(); ++next) {
        // A copy, not a reference: the push_back below may move the vector's elements.
        const FolderPath folder = folders[next];
        const auto entries = disk_.folder.entries(DiskWriting::at(folder));
        if (!entries)
            continue;
        for (const FolderEntry& entry : *entries) {
            // Skipping links also keeps the walk from going round in a loop.
            if (entry.name.startsWith(u'.') || entry.facts.isSymbolicLink)
                continue;
            if (entry.facts.isDirectory)
                folders.push_back(folder.appending(entry.name));
            else if (entry.facts.isRegularFile && NoteFile::isNote(entry.name))
                notes.insert(NotePath(folder, entry.name));
        }
    }
    return notes;
}

// A picture copied to two folders appears in two transfers but is listed once here. Sorting makes
// the result independent of the order of the transfers.
std::vector<ImageFile> PictureCarriage::pictures(const ImageCarriage& carriage)
{
    std::vector<ImageFile> sources;
    for (const auto& [transfer, users] : carriage.survey.transfers)
        if (std::find(sources.begin(), sources.end(), transfer.from) == sources.end())
            sources.push_back(transfer.from);
    std::sort(sources.begin(), sources.end(), ImageRelocation::pathOrder);
    return sources;
}

FileResult<void> PictureCarriage::carry(const ImagePlan& plan, std::vector<LibraryEvent>& events,
                                        std::vector<ImageTransfer>* moved) const
{
    if (plan.isEmpty())
        return {};
    std::unordered_set<FolderPath> changed;
    // Folders made before the failing step exist on disk, so they are announced even when the call
    // fails.
    const auto failed = [&](PlatformError error) -> FileResult<void> {
        announce(changed, events);
        return Unexpected(std::move(error));
    };
    for (const FolderPath& target : plan.targetFolders()) {
        // Looked up before makeFolders(), after which no ancestor would be absent. When a missing
        // parent has to be made as well, the event must cover that parent and not just the target.
        std::optional<FolderPath> first;
        for (const FolderPath& ancestor : target.ancestors())
            if (!disk_.folder.facts(DiskWriting::at(ancestor))) {
                first = ancestor;
                break;
            }
        const RootedPath path = DiskWriting::at(target);
        if (auto made = disk_.coordinatedWrite(path, WritingOptions::none, [&] { return disk_.folder.makeFolders(path); });
            !made)
            return failed(made.error());
        // What lands inside the trash is read with the trash.
        if (!ProjectTrash::contains(target))
            changed.insert(first.value_or(target));
    }
    // Copies go before moves: a picture that has been moved away could no longer be copied from
    // its old place.
    for (const ImageTransfer& copy : plan.copies) {
        const RootedPath to = DiskWriting::at(copy.to);
        if (auto copied = disk_.coordinatedWrite(
                to, WritingOptions::none, [&] { return disk_.folder.copyFile(DiskWriting::at(copy.from), to); });
            !copied)
            return failed(copied.error());
    }
    for (const ImageTransfer& move : plan.moves) {
        if (auto done = disk_.coordinatedMove(DiskWriting::at(move.from), DiskWriting::at(move.to)); !done)
            return failed(done.error());
        // Recorded straight after each move, so a later failure still leaves `events` and `moved`
        // true to the disk.
        events.push_back(LibraryEvent::imageGone(move.from));
        if (moved)
            moved->push_back(move);
        // A picture leaving the trash takes the folders it alone kept there with it.
        for (const FolderPath& holder :
             ProjectTrash::enclosingFolders(ProjectItem::note(NotePath(move.from.folder, move.from.filename))))
            if (!disk_.folder.removeEmptyFolder(DiskWriting::at(holder)))
                break;
    }
    announce(changed, events);
    return {};
}

// Reports only the outermost changed folders, as a subtree covers those inside it: A, A/B and C
// give A and C.
void PictureCarriage::announce(const std::unordered_set<FolderPath>& changed, std::vector<LibraryEvent>& events) const
{
    std::vector<FolderPath> outermost;
    for (const FolderPath& folder : changed) {
        const bool inner = std::any_of(changed.begin(), changed.end(), [&](const FolderPath& other) {
            return !(other == folder) && other.contains(folder);
        });
        if (!inner)
            outermost.push_back(folder);
    }
    // The set has no fixed order, so sorting keeps the order of events the same from run to run.
    std::sort(outermost.begin(), outermost.end(),
              [](const FolderPath& a, const FolderPath& b) { return a.description() < b.description(); });
    for (const FolderPath& folder : outermost)
        disk_.appendSubtree(folder, events);
}

}  // namespace pennwick
