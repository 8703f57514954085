/*
 * Weighs a note's last known stamp against the one on disk.
 */
#include "app/note-document/FileStamp.h"

namespace pennwick {

NoteChange FileStamps::change(std::optional<FileStamp> known, std::optional<FileStamp> onDisk,
                              bool hasUnsavedChanges, bool isSaving)
{
    if (isSaving || !onDisk)
        return NoteChange::none;
    // Without a known stamp, a file that exists counts as another version.
    if (known && *known == *onDisk)
        return NoteChange::none;
    return hasUnsavedChanges ? NoteChange::conflict : NoteChange::reload;
}

}  // namespace pennwick
