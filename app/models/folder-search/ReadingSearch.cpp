/*
 * Searches by decoding the bytes of each note and matching its title and text together, while
 * notesPassing does the reading and shares it among threads.
 */
#include "app/models/folder-search/ReadingSearch.h"

#include "app/models/folder-search/NotesRead.h"
#include "core/note-session/NoteText.h"

namespace pennwick {

std::unordered_set<NotePath> searchByReading(const std::shared_ptr<const RootedFolder>& root,
                                             const SearchQuery& query, const std::unordered_set<NotePath>& notes,
                                             const CancelToken& cancel)
{
    return notesPassing(*root, std::vector<NotePath>(notes.begin(), notes.end()), cancel,
                        [&](const NotePath& note, const QByteArray& bytes) {
                            // This runs on several threads at once, so the decoded text stays
                            // local and the query is only read.
                            const auto text = NoteText::decode(bytes);
                            return text && query.matches(note.title(), *text);
                        });
}

}  // namespace pennwick
