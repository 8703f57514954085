#pragma once

#include "core/note-session/NoteText.h"
#include "platform/rooted-fs/EntryFacts.h"

#include <cstdint>
#include <optional>

namespace pennwick {

// What tells one version of a note file from another. A modification time alone is not
// enough: a copy or a restore can carry an older time, and coarse clocks give two saves
// the same one. Any difference in time, size or identity means another version.
struct FileStamp {
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    static FileStamp of(const EntryFacts& facts)
    {
        return FileStamp{facts.modified.nanoseconds, facts.size, facts.device, facts.inode};
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

namespace FileStamps {
// The answer to a fresh look at the open note's file: nothing while one of the document's
// own saves is on its way or when the file is not there; otherwise a reload, or a conflict
// with unsaved edits, whenever the file is another version than the one last read or saved.
NoteChange change(std::optional<FileStamp> known, std::optional<FileStamp> onDisk, bool hasUnsavedChanges,
                  bool isSaving);
}  // namespace FileStamps

}  // namespace pennwick
