#include "app/models/browsing/ShownNotes.h"

#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/Search.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/DailyNote.h"
#include "core/project-model/LibraryState.h"
#include "core/text/Text.h"
#include "platform/execution/FreeHeap.h"

#include <algorithm>
#include <unordered_set>

namespace pennwick {

ShownNotes::ShownNotes(Library& library, Search& search, Preferences& preferences, MidnightClock& clock,
                       QString projectName, QObject* parent)
    : QObject(parent), library_(library), search_(search), preferences_(preferences), clock_(clock),
      projectName_(std::move(projectName)), folder_(library.selection().folder)
{
    rows_.shareFrom(&library_.state().notes());
    connect(&library_, &Library::stateChanged, this, &ShownNotes::takeStateChange);
    // Only the Trash's listing and a search's show what the trash holds: a folder's
    // listing is not made and sorted anew when the trash is read as the project opens.
    connect(&library_, &Library::trashChanged, this, [this] {
        if (library_.selection().folder.kind() == FolderSelection::Kind::trash || search_.state().query.isActive())
            rebuild();
    });
    connect(&library_, &Library::selectionChanged, this, [this] {
        if (library_.selection().folder == folder_)
            return;
        folder_ = library_.selection().folder;
        rebuild();
        emit placesChanged();
    });
    connect(&search_, &Search::stateChanged, this, [this] {
        rebuild();
        emit placesChanged();
    });
    connect(&preferences_, &Preferences::noteSortChanged, this, &ShownNotes::resort);
    connect(&preferences_, &Preferences::dailyFolderChanged, this, &ShownNotes::rebuild);
    connect(&clock_, &MidnightClock::dayChanged, this, &ShownNotes::rebuild);
    fillingTurn_.setSingleShot(true);
    fillingTurn_.setInterval(0);
    // Trimming the heap holds its locks while it walks it: done as the read ends, it made
    // the window wait on them while still applying and painting the last of the notes.
    releasing_.setSingleShot(true);
    releasing_.setInterval(500);
    connect(&releasing_, &QTimer::timeout, this, [] { releaseFreeHeap(); });
    connect(&fillingTurn_, &QTimer::timeout, this, [this] {
        if (filling_)
            appendRows(*std::exchange(filling_, std::nullopt));
    });
    rebuild();
}

void ShownNotes::setProjectName(QString name)
{
    if (name == projectName_)
        return;
    projectName_ = std::move(name);
    emit placesChanged();
}

bool ShownNotes::showsPlaces() const
{
    return ProjectTrash::showsFolders(search_.state(), library_.selection().folder);
}

std::optional<QString> ShownNotes::place(const NotePath& note) const
{
    const std::optional<FolderPath> folder = ProjectTrash::originalFolder(note, search_.state());
    if (!folder)
        return std::nullopt;
    return text::shownName(folder->name().value_or(projectName_));
}

void ShownNotes::rebuild()
{
    // Made anew here: the rows still to come come again if they still belong.
    filling_.reset();
    fillingTurn_.stop();
    const QDate day = clock_.today();
    today_ = TodaysNote{preferences_.values().dailyFolder, DailyNote::title(day.year(), day.month(), day.day())};
    const ProjectSearch& search = search_.state();
    sort_ = preferences_.values().noteSort;
    NoteListing listing;
    if (search.query.isActive()) {
        // The titles are matched once for the words: the hits arriving add their group.
        if (!titleMatches_ || !titleMatches_->areFor(search.query, sort_, library_.state()))
            titleMatches_ = SearchTitleMatches::make(library_.state(), sort_, search.query);
        // The hits' own group, when it was made apart from the same notes, is taken as it is.
        const SearchTextMatches* texts = search_.textMatches().get();
        if (texts && !texts->areFor(search.query, sort_, library_.state().collationLocale(), library_.revision()))
            texts = nullptr;
        listing = NoteListing::ofSearch(NoteListing::searchResults(*titleMatches_, library_.state(), search, texts),
                                        search, library_.state());
    } else {
        titleMatches_.reset();
        listing = NoteListing::make(library_.selection().folder, search, sort_, today_.folder, today_.title,
                                    library_.trash().notes, library_.state());
    }
    if (listing == rows_.listing())
        return;
    if (extends(listing)) {
        // Rows after the last: the text search's hits after the title matches.
        appendRows(std::move(listing));
        return;
    }
    publish(std::move(listing));
}

namespace {

// Rows appended in one turn of the event loop at most: a thousand rows cost the
// list and the rows a few milliseconds.
constexpr std::size_t rowsPerTurn = 1024;

}  // namespace

void ShownNotes::appendRows(NoteListing listing)
{
    const std::size_t first = rows_.listing().notes.size();
    const std::size_t count = std::min(listing.notes.size() - first, rowsPerTurn);
    if (first + count < listing.notes.size()) {
        rows_.reserve(rows_.offset() + listing.notes.size());
        filling_ = std::move(listing);
        fillingTurn_.start();
    }
    // The notes in hand are those `listing` begins with; its next ones are moved over, so
    // that no turn pays for letting go of a copy of them all.
    NoteListing& source = filling_ ? *filling_ : listing;
    emit rowsAboutToBeAppended(count);
    rows_.append(source, first, count);
    emit rowsAppended();
    emit listingChanged(std::nullopt);
}

void ShownNotes::finishRows()
{
    fillingTurn_.stop();
    while (filling_)
        appendRows(*std::exchange(filling_, std::nullopt));
}

bool ShownNotes::extends(const NoteListing& listing) const
{
    const ShownListing& shown = rows_.listing();
    return !listing.today && !shown.today && listing.leftOut == shown.leftOut &&
           listing.notes.size() > shown.notes.size() &&
           std::equal(shown.notes.begin(), shown.notes.end(), listing.notes.begin());
}

// Only the order of the notes depends on the sort, and it is a total order ending in
// the path's: putting the notes in hand in the new order gives what making the listing
// anew gives. A search's groups are each sorted on their own and are made anew.
void ShownNotes::resort()
{
    const NoteSort sort = preferences_.values().noteSort;
    if (sort == sort_)
        return;
    if (search_.state().query.isActive()) {
        rebuild();
        return;
    }
    finishRows();
    sort_ = sort;
    const QString& locale = library_.state().collationLocale();
    if (titleKeys_.locale() != locale || titleKeys_.size() > 2 * library_.state().notes().size() + 1024) {
        titleKeys_.reset(locale);
        rows_.forgetTitleKeys();
    }
    const std::size_t offset = rows_.offset();
    const std::vector<std::size_t> order = sort.order(
        rows_.listing().entries(), [&](std::size_t i) { return rows_.titleHead(offset + i, titleKeys_); },
        [&](std::size_t i) -> const QByteArray& { return titleKeys_.of(rows_.listing().notes[i].path); }, locale);
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit rowsAboutToBeReordered();
    rows_.reorder(order);
    emit rowsReordered(order);
    emit listingChanged(std::nullopt);
}

void ShownNotes::publish(NoteListing listing)
{
    emit rowsAboutToBeReplaced();
    rows_.reset(std::move(listing));
    emit rowsReplaced();
    emit listingChanged(std::nullopt);
}

void ShownNotes::takeStateChange(const LibraryChange& change)
{
    // Everything else the listing is made of sends its own signal and is made anew
    // there, so the listing in hand was made from the state before this change. What
    // else of the state the listing shows (today's row, the message, the names left
    // out) is looked at again there, and the listing made anew when it differs.
    titleMatches_.reset();
    // Edits go to a whole listing: one whose rows are still coming is made anew.
    const std::optional<std::vector<NotePath>>& touched = change.notes();
    if (filling_ || !touched || !editInPlace(*touched))
        rebuild();
    // While a project opens, its notes come a slice at a time and the rows' positions and
    // slots grow by doubling; once it is read, they are kept in arrays of their own size,
    // and the room the opening used is given back.
    const bool read = library_.state().phase() == LibraryState::Phase::ready();
    if (read && !read_) {
        rows_.squeeze();
        releasing_.start();
    } else if (!read) {
        releasing_.stop();
    }
    read_ = read;
}

namespace {

std::optional<ListRow> rowOf(const std::optional<TodayRow>& today)
{
    if (!today)
        return std::nullopt;
    if (const NoteEntry* entry = today->entry())
        return ListRow::note(entry->path);
    return ListRow::start();
}

// Beyond this many notes in one change, moving their rows one by one costs more than
// giving the listing anew.
constexpr std::size_t fewNotes = 16;

// The note's entry when the selected folder lists it, found with one lookup of the note.
const NoteEntry* listed(const FolderSelection& selected, const LibraryState& state, const NotePath& note)
{
    switch (selected.kind()) {
    case FolderSelection::Kind::allNotes:
        break;
    case FolderSelection::Kind::trash:
        return nullptr;
    case FolderSelection::Kind::folder:
        if (!(note.folder == *selected.folderPath()))
            return nullptr;
        break;
    }
    return state.notes().find(note);
}

}  // namespace

// Notes that only come cost their own places, found by halving, and one pass moving the
// rows after the first of them: the rows that stay keep their notes, so the list's
// selection and current row stay on them, and nothing is made anew.
void ShownNotes::insertComing(std::vector<NoteEntry> coming)
{
    const NoteSort sort = preferences_.values().noteSort;
    const QString& locale = library_.state().collationLocale();
    coming = sort.sorted(std::move(coming), locale);
    const ListedNotes& notes = rows_.listing().notes;
    std::vector<std::size_t> places;
    places.reserve(coming.size());
    auto searched = notes.begin();
    for (const NoteEntry& entry : coming) {
        searched = std::lower_bound(searched, notes.end(), entry, [&](const NoteEntry& a, const NoteEntry& b) {
            return sort.areInIncreasingOrder(a, b, locale);
        });
        places.push_back(std::size_t(searched - notes.begin()));
    }
    insertPlaced(std::move(coming), places);
}

void ShownNotes::insertPlaced(std::vector<NoteEntry> coming, const std::vector<std::size_t>& places)
{
    emit rowsAboutToBeInserted();
    const std::vector<RowRun> runs = rows_.insert(std::move(coming), places);
    emit rowsInserted(runs);
    emit listingChanged(std::nullopt);
}

// Many notes coming among fewer rows (the rest of a project after its first folder): the
// selection's notes sorted all at once give them in their order, and one pass beside the
// rows finds their places, where looking each up, copying and sorting them and searching
// for each one's place cost the window more than the rows themselves. Only the notes
// coming are copied: the others are sorted where the library holds them. Only when every
// note in hand stays as it is: false, doing nothing, when one would leave its row.
bool ShownNotes::insertFromListing(const NoteSort& sort, const NoteListing& listing, const std::optional<NotePath>& apart)
{
    const ShownListing& shown = rows_.listing();
    if (!(listing.today == shown.today))
        return false;
    const LibraryState& state = library_.state();
    const std::vector<const NoteEntry*> fresh =
        sort.sorted(state.noteEntries(library_.selection().folder), state.collationLocale());
    const ListedNotes& notes = shown.notes;
    std::vector<NoteEntry> coming;
    std::vector<std::size_t> places;
    const std::size_t comingCount = fresh.size() > notes.size() ? fresh.size() - notes.size() : 0;
    coming.reserve(comingCount);
    places.reserve(comingCount);
    std::size_t staying = 0;
    for (const NoteEntry* entry : fresh) {
        // Today's note in the project folder stands in its own row above the others.
        if (apart && entry->path == *apart)
            continue;
        if (staying < notes.size() && *entry == notes[staying]) {
            ++staying;
            continue;
        }
        places.push_back(staying);
        coming.push_back(*entry);
    }
    if (staying != notes.size())
        return false;
    if (!coming.empty())
        insertPlaced(std::move(coming), places);
    return true;
}

// The notes of a folder or of all notes, outside a search, follow the notes a change
// touched: each leaves its row and comes back at its sorted place. The sort ends in the
// path's order, so that place is the one sorting the whole would give it.
bool ShownNotes::editInPlace(const std::vector<NotePath>& touched)
{
    const FolderSelection& selected = library_.selection().folder;
    if (search_.state().query.isActive() || selected.kind() == FolderSelection::Kind::trash)
        return false;
    const LibraryState& state = library_.state();
    const ShownListing& shown = rows_.listing();
    // All of the listing but its notes, which are edited where they are.
    NoteListing listing;
    listing.today = TodayRow::forListing(today_, selected, {}, state);
    if (rowOf(listing.today) != rowOf(shown.today))
        return false;
    if (!listing.today)
        listing.message = NoteListing::folderMessage(selected, state);
    if (listing.message != shown.message)
        return false;
    listing.leftOut = NoteListing::leftOutIn(selected, state);
    if (listing.leftOut != shown.leftOut)
        return false;

    // Today's note stands in its own row above the others.
    const NoteEntry* todays = listing.today ? listing.today->entry() : nullptr;
    const std::optional<NotePath> apart =
        todays && todays->path.folder.isRoot() ? std::optional(todays->path) : std::nullopt;
    const NoteSort sort = preferences_.values().noteSort;
    const QString& locale = state.collationLocale();

    if (touched.size() > fewNotes && touched.size() >= shown.notes.size() && insertFromListing(sort, listing, apart))
        return true;
    std::unordered_set<NotePath> seen;
    std::vector<NotePath> unique;
    for (const NotePath& note : touched)
        if (seen.insert(note).second)
            unique.push_back(note);
    const ListedNotes& notes = shown.notes;
    const std::size_t offset = rows_.offset();
    // Where the note is among the listing's notes, found by its row; past them when it
    // is not among them.
    const auto shownAt = [&](const NotePath& note) {
        const std::optional<int> row = rows_.positionOf(ListRow::note(note));
        return row && std::size_t(*row) >= offset ? std::size_t(*row) - offset : notes.size();
    };
    if (unique.size() > fewNotes) {
        // Many notes at once (a folder read while the project opens): their rows are
        // taken out and the rest merged with them in one pass, and the listing is given
        // anew, rather than each note costing a pass over the whole listing.
        std::vector<char> leaving(notes.size(), 0);
        bool left = false;
        std::vector<NoteEntry> coming;
        for (const NotePath& note : unique) {
            const std::size_t was = note != apart ? shownAt(note) : notes.size();
            const NoteEntry* now = note != apart ? listed(selected, state, note) : nullptr;
            if (was < notes.size() && now && notes[was] == *now)
                continue;
            if (was < notes.size()) {
                leaving[was] = 1;
                left = true;
            }
            if (now)
                coming.push_back(*now);
        }
        if (!left && listing.today == shown.today) {
            if (!coming.empty())
                insertComing(std::move(coming));
            return true;
        }
        coming = sort.sorted(std::move(coming), locale);
        // Today's row kept its identity, so the rows that stay are moved with their notes.
        emit rowsAboutToBeReplaced();
        rows_.merge(listing, leaving, std::move(coming), sort, locale);
        emit rowsReplaced();
        emit listingChanged(std::nullopt);
        return true;
    }

    // Each note leaves its row and comes back at its sorted place, the rows taking each
    // edit as it is found.
    std::vector<ListingEdit> edits;
    for (const NotePath& note : unique) {
        const std::size_t was = shownAt(note);
        const bool there = was < notes.size();
        const NoteEntry* now = note != apart ? listed(selected, state, note) : nullptr;
        if (!there && !now)
            continue;
        if (there && now && notes[was] == *now)
            continue;
        ListingEdit edit;
        if (there)
            edit.from = was;
        if (now) {
            // Its place among the notes without it: the order is total, so the note taken
            // out stands before that place exactly when it stands before `now`'s.
            const auto place = std::lower_bound(notes.begin(), notes.end(), *now, [&](const NoteEntry& a, const NoteEntry& b) {
                return sort.areInIncreasingOrder(a, b, locale);
            });
            std::size_t to = std::size_t(place - notes.begin());
            if (there && was < to)
                --to;
            edit.to = to;
            edit.entry = *now;
        }
        emit rowAboutToBeEdited(edit);
        rows_.apply(edit);
        emit rowEdited(edit);
        edits.push_back(std::move(edit));
    }
    if (edits.empty() && listing.today == shown.today)
        return true;
    rows_.takeToday(listing);
    emit listingChanged(edits);
    return true;
}

}  // namespace pennwick

#include "moc_ShownNotes.cpp"
