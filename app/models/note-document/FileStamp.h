#pragma once

#include "core/note-session/NoteText.h"
#include "platform/rooted-fs/FileStamp.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace pennwick {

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
