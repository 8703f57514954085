#include "app/models/folder-search/NotesRead.h"

#include "core/note-session/NoteText.h"
#include "platform/execution/SharedWork.h"

namespace pennwick {

std::unordered_set<NotePath> notesPassing(const RootedFolder& root, std::vector<NotePath> notes,
                                          const CancelToken& cancel, const NoteBytesTest& test)
{
    std::vector<char> passes(notes.size(), 0);
    // A few notes at a time: each piece is a handful of reads, and the token is looked at
    // before each piece.
    constexpr std::size_t piece = 4;
    shareWork(
        notes.size(), piece, helpersFor(notes.size(), piece),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const NotePath& note = notes[i];
                QStringList components = note.folder.components;
                components << note.filename;
                // The read refuses links, pipes and devices without waiting, and anything
                // above the size limit before a byte is read.
                const auto bytes = root.readBytes(RootedPath(std::move(components)), NoteText::maximumSize);
                passes[i] = bytes && test(note, *bytes) ? 1 : 0;
            }
        },
        cancel);
    std::unordered_set<NotePath> found;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (passes[i])
            found.insert(notes[i]);
    return found;
}

}  // namespace pennwick
