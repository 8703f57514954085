#pragma once

#include "app/models/note-document/FileStamp.h"
#include "app/models/note-document/NoteLocation.h"
#include "core/note-session/NoteText.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QByteArray>

#include <optional>

namespace pennwick {

// What one read of a note file gives, every part from the one open descriptor.
struct NoteFileContents {
    QByteArray bytes;
    KnownVersion version;
    NoteAccess access = NoteAccess::editable;
};

// How a save ended.
struct NoteSaved {
    enum class Kind { written, changedOnDisk, goneFromDisk, failed };
    Kind kind = Kind::written;
    KnownVersion version;  // written: the file as this save left it
    PlatformError error;   // failed: why
};

// The file work of the open note. Every call blocks; they run on the note writer's thread.
namespace NoteDisk {

// Reads the whole note, refusing one over 64 MiB before any byte is read. Saves that were
// cut short beside it (the program killed mid-save) are cleared away first.
FileResult<NoteFileContents> read(const NoteLocation& location);

// The file as it is now, and whether it still holds `known`: when only its status
// changed (a colour set, a move), its bytes are compared.
FileLook look(const NoteLocation& location, const std::optional<KnownVersion>& known);

// Replaces the file's bytes at once (mode, owner, attributes, access lists and creation
// date kept), unless the file holds another version than `expected`, looked at when the
// new bytes take its name, or is gone while a version was expected (someone deleted the
// note): then nothing is written. Without an expectation any version is replaced, and a
// missing file is written anew (the user chose to keep the note), unless another file
// took the name meanwhile, its folder made again when that went too (failing with
// `folderGoneError` when it cannot be). A folder or a link in the note's place is never
// replaced.
NoteSaved save(const NoteLocation& location, const QByteArray& bytes, std::optional<KnownVersion> expected);

// Writes a copy of the note to a file the user chose, anywhere, replacing it whole.
FileResult<void> saveCopy(const QString& path, const QByteArray& bytes);

// The error of a save that found a folder, a link or anything else but a file at the note's name.
PlatformError notAFileError();
bool isNotAFile(const PlatformError& error);
// The error of a kept note whose folder went and could not be made again.
PlatformError folderGoneError();
bool isFolderGone(const PlatformError& error);

// Where the file of `stamp` lies now when it is no longer at the location (another
// program moved it): found by its identity anywhere below the project folder; none when
// it is still there, or gone from the project.
std::optional<RootedPath> findMoved(const NoteLocation& location, const FileStamp& stamp);

}  // namespace NoteDisk
}  // namespace pennwick
