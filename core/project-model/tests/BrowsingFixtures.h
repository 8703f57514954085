#pragma once

// Libraries of a few notes for the selection, listing and today row: paths are written
// "a/b.md", the root is "".

#include "core/project-model/tests/LibraryFixtures.h"

#include <initializer_list>
#include <vector>

namespace pennwick::fixtures {

enum class Reading { loading, ready, failed };

// A library holding these notes (edited at the given second, 1 when not said) and these
// otherwise empty folders, which are listed as unreadable.
inline LibraryState libraryOf(std::initializer_list<const char16_t*> notes,
                              std::initializer_list<const char16_t*> unreadableFolders = {},
                              Reading reading = Reading::ready)
{
    std::vector<LibraryEvent> events;
    for (const char16_t* n : notes)
        events.push_back(LibraryEvent::noteRead(note(QString::fromUtf16(n))));
    for (const char16_t* f : unreadableFolders)
        events.push_back(LibraryEvent::folderUnreadable(folder(QString::fromUtf16(f))));
    if (reading == Reading::ready)
        events.push_back(LibraryEvent::loaded());
    if (reading == Reading::failed)
        events.push_back(LibraryEvent::failed(LibraryFailure::unreadable));
    return stateAfter(events);
}

inline FolderSelection row(const char16_t* path) { return FolderSelection::folder(folder(QString::fromUtf16(path))); }

// The paths of a list of notes, in order, as text.
inline std::vector<QString> pathsOf(const std::vector<NoteEntry>& notes)
{
    std::vector<QString> paths;
    for (const NoteEntry& n : notes)
        paths.push_back(n.path.description());
    return paths;
}

}  // namespace pennwick::fixtures
