/*
 * Builds what the note list shows for a search, the trash, a folder or all notes, with a message
 * for the cases where nothing is listed. A search is put together from three separately sorted
 * groups: exact title matches, other title matches, then notes found by their text. The first two
 * come from one pass over the library; the third is either handed in ready-made or gathered by a
 * second pass. What the open note's current text says is applied only as the groups are joined, so
 * the groups themselves can be kept and used again.
 */
#include "core/project-model/NoteListing.h"

#include "core/project-model/LibraryState.h"

#include <algorithm>
#include <iterator>

namespace pennwick {
namespace {

bool isLoading(const LibraryState& library) { return library.phase().kind() == LibraryState::Phase::Kind::loading; }

}  // namespace

SearchTitleMatches SearchTitleMatches::make(const LibraryState& library, const NoteSort& sort, const SearchQuery& query)
{
    // The address of the library's table is kept only to be compared in areFor; being a void
    // pointer, it gives no access to the notes.
    SearchTitleMatches matches{query.foldedWords(), sort, {}, {}, {}, &library.notes()};
    matches.matching.reserve(library.notes().size());
    for (const auto& [path, entry] : library.notes()) {
        const QString title = path.title();
        const bool matching = query.isActive() && query.matchesTitle(title);
        // A flag is stored for non-matching notes too, before the loop skips them, so that flag i
        // belongs to the i-th note of the table. searchResults reads the flags by that position.
        matches.matching.push_back(matching ? 1 : 0);
        if (!matching)
            continue;
        // The title is parsed like a query so that both sides are folded the same way. Exact means
        // equal word lists: a title with one word more than the query goes to the others.
        if (SearchQuery::parse(title).foldedWords() == query.foldedWords())
            matches.exact.push_back(entry);
        else
            matches.others.push_back(entry);
    }
    const QString& locale = library.collationLocale();
    matches.exact = sort.sorted(std::move(matches.exact), locale);
    matches.others = sort.sorted(std::move(matches.others), locale);
    return matches;
}

bool SearchTitleMatches::areFor(const SearchQuery& query, const NoteSort& sort, const LibraryState& library) const
{
    // Compares the table's address and size, not its contents. A change that keeps the number of
    // notes is not noticed here, which is why the caller must know that the notes stayed as they
    // were.
    return this->sort == sort && foldedWords == query.foldedWords() && notes == &library.notes() &&
           matching.size() == library.notes().size();
}

std::vector<NoteEntry> NoteListing::searchResults(const LibraryState& library, const NoteSort& sort,
                                                  const ProjectSearch& search)
{
    return searchResults(SearchTitleMatches::make(library, sort, search.query), library, search);
}

SearchTextMatches SearchTextMatches::make(const std::vector<NoteEntry>& notes, const std::unordered_set<NotePath>& hits,
                                          const SearchQuery& query, const NoteSort& sort, const QString& locale,
                                          std::uint64_t revision)
{
    SearchTextMatches matches{query.foldedWords(), sort, locale, revision, {}};
    // The empty group still carries its words, sort, locale and revision, so areFor recognises it
    // like a filled one.
    if (!query.isActive())
        return matches;
    // Hits whose titles match are already in the first two groups and would be listed twice.
    for (const NoteEntry& entry : notes)
        if (hits.contains(entry.path) && !query.matchesTitle(entry.path.title()))
            matches.notes.push_back(entry);
    matches.notes = sort.sorted(std::move(matches.notes), locale);
    return matches;
}

bool SearchTextMatches::areFor(const SearchQuery& query, const NoteSort& sort, const QString& locale,
                               std::uint64_t revision) const
{
    // These were made from a copy of the notes, so there is no table address to compare; the
    // revision number stands in for it.
    return this->revision == revision && this->sort == sort && this->locale == locale &&
           foldedWords == query.foldedWords();
}

std::vector<NoteEntry> NoteListing::searchResults(const SearchTitleMatches& titles, const LibraryState& library,
                                                  const ProjectSearch& search, const SearchTextMatches* texts)
{
    if (!search.query.isActive())
        return {};
    // The open note's current text decides for it, not what the platform search found in
    // its saved text; a title match stays in its group.
    const ProjectSearch::OpenNoteMatch* open = search.openNote ? &*search.openNote : nullptr;
    std::vector<NoteEntry> results;
    // The extra one is room for the open note, inserted below: 2 exact, 3 others and 4 text
    // matches reserve 10.
    results.reserve(titles.exact.size() + titles.others.size() +
                    (texts ? texts->notes.size() + 1 : search.hits ? search.hits->notes.size() : 0));
    // An entry is dropped in one case only: it is the open note and its current text does not
    // match.
    for (const std::vector<NoteEntry>* group : {&titles.exact, &titles.others})
        for (const NoteEntry& entry : *group)
            if (!open || open->matches || open->path != entry.path)
                results.push_back(entry);
    // Each group is sorted by itself, so the binary search below must start here and not at the
    // beginning of the results.
    const std::size_t textsStart = results.size();

    if (texts) {
        // Made from the same notes: only the open note's own match is still to apply.
        for (const NoteEntry& entry : texts->notes)
            if (!open || entry.path != open->path)
                results.push_back(entry);
        // A title match was already placed above. The entry is taken from the library, so an open
        // note the library does not hold adds nothing.
        if (open && open->matches && !search.query.matchesTitle(open->path.title()))
            if (const NoteEntry* held = library.notes().find(open->path)) {
                // The search needs the same sort and locale that ordered the group. With A, C and
                // D sorted by name ascending, B goes in before C.
                const auto place = std::lower_bound(
                    results.begin() + std::ptrdiff_t(textsStart), results.end(), *held,
                    [&](const NoteEntry& a, const NoteEntry& b) {
                        return texts->sort.areInIncreasingOrder(a, b, texts->locale);
                    });
                results.insert(place, *held);
            }
        return results;
    }

    std::vector<NoteEntry> found;
    // Has to advance for every note, skipped ones included, to stay in step with the flags in
    // titles.matching.
    std::size_t index = 0;
    for (const auto& [path, entry] : library.notes()) {
        if (titles.matching[index++])
            continue;
        // The open note is decided by its own match even before any hits have arrived; the other
        // notes count only once hits name them.
        const bool isResult = open && open->path == path ? open->matches
                                                         : search.hits && search.hits->notes.contains(path);
        if (isResult)
            found.push_back(entry);
    }
    // Sorted before it is appended, since sorting the joined list would mix the three groups.
    found = titles.sort.sorted(std::move(found), library.collationLocale());
    results.insert(results.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return results;
}

NoteListing NoteListing::ofSearch(std::vector<NoteEntry> results, const ProjectSearch& search,
                                  const LibraryState& library)
{
    NoteListing listing;
    listing.notes = std::move(results);
    // No results is said only when the library has loaded and the hits are there; until then more
    // could still turn up.
    if (listing.notes.empty())
        listing.message = !isLoading(library) && search.hits ? NoteListMessage::noResults : NoteListMessage::searching;
    return listing;
}

std::optional<NoteListMessage> NoteListing::folderMessage(const FolderSelection& selected, const LibraryState& library)
{
    // The order of the checks matters: notes already found win over loading, and loading wins over
    // unreadable, so a folder is reported as unreadable or empty only after loading ends.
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

    // Returns a listing of its own, so today's row and the left-out names stay unset during a
    // search.
    if (search.query.isActive())
        return ofSearch(searchResults(library, sort, search), search, library);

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
    // Today's row counts as content: with it there is no message, even if no other notes remain.
    if (listing.today)
        listing.notes = listing.today->otherNotes(std::move(listing.notes));
    else
        listing.message = folderMessage(selected, library);
    return listing;
}

}  // namespace pennwick
