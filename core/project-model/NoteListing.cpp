#include "core/project-model/NoteListing.h"

#include "core/project-model/LibraryState.h"

namespace pennwick {
namespace {

bool isLoading(const LibraryState& library) { return library.phase().kind() == LibraryState::Phase::Kind::loading; }

}  // namespace

std::vector<NoteEntry> NoteListing::searchResults(const LibraryState& library, const NoteSort& sort,
                                                  const ProjectSearch& search)
{
    const SearchQuery& query = search.query;
    if (!query.isActive())
        return {};

    std::vector<NoteEntry> exact, titles, texts;
    for (const auto& [path, entry] : library.notes()) {
        const QString title = path.title();
        const bool titleMatch = query.matchesTitle(title);
        bool isResult = titleMatch || (search.hits && search.hits->notes.contains(path));
        // The open note's current text decides for it, not what the platform search
        // found in its saved text.
        if (search.openNote && search.openNote->path == path)
            isResult = search.openNote->matches;
        if (!isResult)
            continue;
        if (!titleMatch)
            texts.push_back(entry);
        else if (SearchQuery::parse(title).foldedWords() == query.foldedWords())
            exact.push_back(entry);
        else
            titles.push_back(entry);
    }

    const QString& locale = library.collationLocale();
    std::vector<NoteEntry> results = sort.sorted(std::move(exact), locale);
    for (std::vector<NoteEntry>* group : {&titles, &texts}) {
        std::vector<NoteEntry> sorted = sort.sorted(std::move(*group), locale);
        results.insert(results.end(), std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()));
    }
    return results;
}

std::optional<NoteListMessage> NoteListing::folderMessage(const FolderSelection& selected, const LibraryState& library)
{
    const FolderPath* folder = selected.folderPath();
    if (selected.kind() == FolderSelection::Kind::allNotes && !library.notes().empty())
        return std::nullopt;
    if (folder)
        if (const auto own = library.notesIn().find(*folder); own != library.notesIn().end() && !own->second.empty())
            return std::nullopt;
    if (isLoading(library))
        return NoteListMessage::loading;
    if (folder && library.unreadable().contains(*folder))
        return NoteListMessage::unreadable;
    return NoteListMessage::empty;
}

QStringList NoteListing::leftOutIn(const FolderSelection& selected, const LibraryState& library)
{
    const FolderPath* folder = selected.folderPath();
    return folder ? library.leftOut(*folder) : QStringList();
}

NoteListing NoteListing::make(const FolderSelection& selected, const ProjectSearch& search, const NoteSort& sort,
                              const std::optional<FolderPath>& dailyFolder, const QString& todaysTitle,
                              const TrashNotes& trash, const LibraryState& library)
{
    const QString& locale = library.collationLocale();
    NoteListing listing;

    if (search.query.isActive()) {
        listing.notes = searchResults(library, sort, search);
        if (listing.notes.empty())
            listing.message = !isLoading(library) && search.hits ? NoteListMessage::noResults : NoteListMessage::searching;
        return listing;
    }

    if (selected.kind() == FolderSelection::Kind::trash) {
        std::vector<NoteEntry> trashed;
        trashed.reserve(trash.size());
        for (const auto& [path, entry] : trash)
            trashed.push_back(entry);
        listing.notes = sort.sorted(std::move(trashed), locale);
        if (listing.notes.empty())
            listing.message = isLoading(library) ? NoteListMessage::loading : NoteListMessage::emptyTrash;
        return listing;
    }

    listing.today = TodayRow::forListing(TodaysNote{dailyFolder, todaysTitle}, selected, {}, library);
    listing.leftOut = leftOutIn(selected, library);
    listing.notes = sort.sorted(library.notes(selected), locale);
    if (listing.today)
        listing.notes = listing.today->otherNotes(std::move(listing.notes));
    else
        listing.message = folderMessage(selected, library);
    return listing;
}

}  // namespace pennwick
