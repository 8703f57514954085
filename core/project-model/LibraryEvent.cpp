/*
 * Makes, reads and compares the events that report changes of the project. Each event pairs a kind
 * with a variant payload, and the factories set the two together. An accessor takes out the one
 * payload type it stands for and throws `std::bad_variant_access` on another, so callers look at
 * `kind()` first.
 */
#include "core/project-model/LibraryEvent.h"

#include "core/text/Text.h"

#include <QDebug>

namespace pennwick {

bool operator==(const FolderContents& a, const FolderContents& b)
{
    if (a.folders.size() != b.folders.size())
        return false;
    // Names are compared in order: the same subfolders listed in another order make the contents
    // unequal.
    for (qsizetype i = 0; i < a.folders.size(); ++i)
        if (!text::equal(a.folders[i], b.folders[i]))
            return false;
    return a.notes == b.notes && a.images == b.images && a.leftOut == b.leftOut;
}

LibraryEvent LibraryEvent::folderRead(FolderPath folder, FolderContents contents)
{
    return {Kind::folderRead, FolderListing{std::move(folder), std::move(contents)}};
}

LibraryEvent LibraryEvent::folderReadNotesApart(FolderPath folder, FolderContents contents)
{
    return {Kind::folderRead, FolderListing{std::move(folder), std::move(contents), true}};
}

LibraryEvent LibraryEvent::folderReadAfterItsNotes(FolderPath folder, FolderContents contents)
{
    // Both flags are set, so code that asks only `notesApart()` treats this listing like one from
    // `folderReadNotesApart`.
    return {Kind::folderRead, FolderListing{std::move(folder), std::move(contents), true, true}};
}

const FolderPath& LibraryEvent::folder() const
{
    // A folderRead keeps its folder inside the listing, while folderGone and folderUnreadable hold
    // the bare path.
    if (const auto* listing = std::get_if<FolderListing>(&payload_))
        return listing->folder;
    return std::get<FolderPath>(payload_);
}

const FolderContents& LibraryEvent::contents() const { return std::get<FolderListing>(payload_).contents; }
bool LibraryEvent::notesApart() const { return std::get<FolderListing>(payload_).notesApart; }
bool LibraryEvent::notesCameBefore() const { return std::get<FolderListing>(payload_).notesBefore; }
const NoteEntry& LibraryEvent::entry() const { return std::get<NoteEntry>(payload_); }
const NotePath& LibraryEvent::notePath() const { return std::get<NotePath>(payload_); }
const ImageFile& LibraryEvent::image() const { return std::get<ImageFile>(payload_); }
LibraryFailure LibraryEvent::failure() const { return std::get<LibraryFailure>(payload_); }
const TrashContents& LibraryEvent::trashContents() const { return std::get<TrashContents>(payload_); }
const std::vector<LibraryEvent>& LibraryEvent::events() const { return std::get<std::vector<LibraryEvent>>(payload_); }

// Needs an rvalue, as in `std::move(event).takeEvents()`, because the event keeps its kind but its
// list is moved from.
std::vector<LibraryEvent> LibraryEvent::takeEvents() && { return std::move(std::get<std::vector<LibraryEvent>>(payload_)); }
FolderContents LibraryEvent::takeContents() && { return std::move(std::get<FolderListing>(payload_).contents); }

bool operator==(const LibraryEvent& a, const LibraryEvent& b)
{
    // The payload alone is not enough: folderGone and folderUnreadable of the same folder hold
    // equal paths and differ only in kind.
    return a.kind_ == b.kind_ && a.payload_ == b.payload_;
}

QDebug operator<<(QDebug debug, LibraryFailure value)
{
    // Stays for a value that is none of the enumerators; the switch has no default.
    const char* name = "unknown";
    switch (value) {
    case LibraryFailure::accessLost:
        name = "accessLost";
        break;
    case LibraryFailure::missing:
        name = "missing";
        break;
    case LibraryFailure::unreadable:
        name = "unreadable";
        break;
    }
    // Gives the caller's stream its own spacing and quoting back on return.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "LibraryFailure::" << name;
    return debug;
}

}  // namespace pennwick
