#include "app/folder-search/ReadingSearch.h"

#include "core/note-session/NoteText.h"
#include "platform/execution/SharedWork.h"

#include <vector>

namespace pennwick {

namespace {

bool noteMatches(const RootedFolder& root, const SearchQuery& query, const NotePath& note)
{
    QStringList components = note.folder.components;
    components << note.filename;
    // The read refuses links, pipes and devices without waiting, and anything above
    // the size limit before a byte is read.
    const auto contents = root.read(RootedPath(std::move(components)), NoteText::maximumSize);
    if (!contents)
        return false;
    const auto text = NoteText::decode(contents->bytes);
    if (!text)
        return false;
    return query.matches(note.title(), *text);
}

}  // namespace

std::unordered_set<NotePath> searchByReading(const std::shared_ptr<const RootedFolder>& root,
                                             const SearchQuery& query, const std::unordered_set<NotePath>& notes,
                                             const CancelToken& cancel)
{
    const std::vector<NotePath> all(notes.begin(), notes.end());
    std::vector<char> matches(all.size(), 0);
    // A few notes at a time: each piece is a handful of reads, and the token is looked
    // at before each piece.
    constexpr std::size_t piece = 4;
    shareWork(all.size(), piece, helpersFor(all.size(), piece), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            matches[i] = noteMatches(*root, query, all[i]);
    }, cancel);
    std::unordered_set<NotePath> found;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (matches[i])
            found.insert(all[i]);
    return found;
}

}  // namespace pennwick
