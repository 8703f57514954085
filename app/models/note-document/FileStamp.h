#pragma once

#include "core/note-session/NoteText.h"
#include "platform/rooted-fs/EntryFacts.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace pennwick {

// What tells one version of a note file from another. A modification time alone is not
// enough: a copy or a restore can carry an older time, coarse clocks give two saves the
// same one, and a program can put the old time back after rewriting the bytes. The
// status-change time cannot be set back; any difference in the times, the size or the
// identity means another version, or at least another state of the same bytes.
struct FileStamp {
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    static FileStamp of(const EntryFacts& facts)
    {
        return FileStamp{facts.modified.nanoseconds, facts.changed.nanoseconds, facts.size, facts.device, facts.inode};
    }
    // The same file with the same size and modification time, only its status changed:
    // a colour, a mode, an owner, a link or a move, or bytes rewritten with the old
    // time put back. Only the bytes tell these apart.
    bool differsOnlyInStatus(const FileStamp& other) const
    {
        return modifiedNanoseconds == other.modifiedNanoseconds && size == other.size && device == other.device &&
               inode == other.inode && changedNanoseconds != other.changedNanoseconds;
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A version of the note's file the document read or wrote: its stamp and a digest of its
// bytes, to tell a change of the file's status from a change of its text.
struct KnownVersion {
    FileStamp stamp;
    std::uint64_t digest = 0;

    static std::uint64_t digestOf(QByteArrayView bytes);
    friend bool operator==(const KnownVersion&, const KnownVersion&) = default;
};

// A fresh look at the note's file: its stamp, none when it is not there, and whether it
// still holds the version the document knows.
struct FileLook {
    std::optional<FileStamp> stamp;
    bool isKnownVersion = false;
};

namespace FileStamps {
// The answer to a fresh look at the open note's file: nothing while one of the document's
// own saves is on its way, when the file is not there or still holds the version last read
// or saved; otherwise a reload, or a conflict with unsaved edits.
NoteChange change(const FileLook& look, bool hasUnsavedChanges, bool isSaving);
}  // namespace FileStamps

}  // namespace pennwick
