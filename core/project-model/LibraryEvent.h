#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Trash.h"

#include <QStringList>

#include <variant>
#include <vector>

class QDebug;

namespace pennwick {

// Why the project folder as a whole cannot be read.
enum class LibraryFailure { accessLost, missing, unreadable };
// Prints LibraryFailure::missing and so on, as log lines carry it.
QDebug operator<<(QDebug debug, LibraryFailure failure);

// One listing of a folder, as the project folder read it. It may name hidden folders
// and files of other kinds; the library state drops them.
struct FolderContents {
    QStringList folders;  // names of the direct subfolders
    std::vector<NoteEntry> notes;
    std::vector<ImageFile> images;
    // Names on disk of notes and folders not shown: each differs from a shown name only
    // in its Unicode normalization, and the project holds one item per name.
    QStringList leftOut = {};

    friend bool operator==(const FolderContents& a, const FolderContents& b);
};

// One change of the project as seen on disk. Events may arrive more than once: a write
// sends its own at once, and the file-system events of the same change come later.
class LibraryEvent {
public:
    enum class Kind {
        folderRead,
        noteRead,
        noteGone,
        imageRead,
        imageGone,
        folderGone,        // for the root: the project folder itself is missing
        folderUnreadable,  // for the root: the project folder cannot be read
        failed,
        trashRead,
        batch,  // several events, applied in order as one change
        loaded,  // the first full read of the tree has finished
    };

    static LibraryEvent folderRead(FolderPath folder, FolderContents contents);
    // A listing whose notes come apart, each as a `noteRead` of its entry right after it:
    // it settles the folder's subfolders, pictures and names left out, and takes away
    // the notes it does not name, but puts none of its own. With those note reads it
    // gives the state the plain listing gives.
    static LibraryEvent folderReadNotesApart(FolderPath folder, FolderContents contents);
    // A listing whose notes its own reading gave before it, each as a `noteRead`, while
    // the folder was read: it settles the folder as `folderReadNotesApart` does, but a
    // first listing of the folder takes the notes it holds for those and looks none of
    // them up.
    static LibraryEvent folderReadAfterItsNotes(FolderPath folder, FolderContents contents);
    static LibraryEvent noteRead(NoteEntry entry) { return {Kind::noteRead, std::move(entry)}; }
    static LibraryEvent noteGone(NotePath path) { return {Kind::noteGone, std::move(path)}; }
    static LibraryEvent imageRead(ImageFile image) { return {Kind::imageRead, std::move(image)}; }
    static LibraryEvent imageGone(ImageFile image) { return {Kind::imageGone, std::move(image)}; }
    static LibraryEvent folderGone(FolderPath folder) { return {Kind::folderGone, std::move(folder)}; }
    static LibraryEvent folderUnreadable(FolderPath folder) { return {Kind::folderUnreadable, std::move(folder)}; }
    static LibraryEvent failed(LibraryFailure failure) { return {Kind::failed, failure}; }
    static LibraryEvent trashRead(TrashContents contents) { return {Kind::trashRead, std::move(contents)}; }
    static LibraryEvent batch(std::vector<LibraryEvent> events) { return {Kind::batch, std::move(events)}; }
    static LibraryEvent loaded() { return {Kind::loaded, std::monostate{}}; }

    Kind kind() const { return kind_; }

    // The folder of folderRead, folderGone and folderUnreadable.
    const FolderPath& folder() const;
    const FolderContents& contents() const;  // folderRead
    bool notesApart() const;                 // folderRead: made by folderReadNotesApart or folderReadAfterItsNotes
    bool notesCameBefore() const;            // folderRead: made by folderReadAfterItsNotes
    const NoteEntry& entry() const;          // noteRead
    const NotePath& notePath() const;        // noteGone
    const ImageFile& image() const;          // imageRead, imageGone
    LibraryFailure failure() const;          // failed
    const TrashContents& trashContents() const;
    const std::vector<LibraryEvent>& events() const;  // batch
    std::vector<LibraryEvent> takeEvents() &&;       // batch: its events, moved out
    FolderContents takeContents() &&;                // folderRead: its contents, moved out

    friend bool operator==(const LibraryEvent& a, const LibraryEvent& b);

private:
    struct FolderListing {
        FolderPath folder;
        FolderContents contents;
        bool notesApart = false;
        bool notesBefore = false;
        friend bool operator==(const FolderListing&, const FolderListing&) = default;
    };
    using Payload = std::variant<std::monostate, FolderListing, NoteEntry, NotePath, ImageFile, FolderPath,
                                 LibraryFailure, TrashContents, std::vector<LibraryEvent>>;

    LibraryEvent(Kind k, Payload p) : kind_(k), payload_(std::move(p)) {}

    Kind kind_;
    Payload payload_;
};

}  // namespace pennwick
