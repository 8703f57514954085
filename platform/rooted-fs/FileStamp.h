#pragma once

#include "platform/rooted-fs/EntryFacts.h"

#include <cstdint>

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

}  // namespace pennwick
