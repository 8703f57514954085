#include "app/models/browsing/ShownNotes.h"

#include "app/models/browsing/Permutation.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/Search.h"
#include "core/organizing/ProjectTrash.h"
#include "core/project-model/DailyNote.h"
#include "core/project-model/LibraryState.h"
#include "core/text/Text.h"
#include "platform/execution/FreeHeap.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <unordered_set>

namespace pennwick {

ShownNotes::ShownNotes(Library& library, Search& search, Preferences& preferences, MidnightClock& clock,
                       QString projectName, QObject* parent)
    : QObject(parent), library_(library), search_(search), preferences_(preferences), clock_(clock),
      projectName_(std::move(projectName)), folder_(library.selection().folder)
{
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
    if (listing == listing_)
        return;
    if (extends(listing)) {
        // Rows after the last: the text search's hits after the title matches.
        appendRows(std::move(listing));
        return;
    }
    publish(std::move(listing), std::nullopt);
}

namespace {

// Rows appended in one turn of the event loop at most: a thousand rows cost the
// list and the rows a few milliseconds.
constexpr std::size_t rowsPerTurn = 1024;

}  // namespace

void ShownNotes::appendRows(NoteListing listing)
{
    const std::size_t first = listing_.notes.size();
    const std::size_t count = std::min(listing.notes.size() - first, rowsPerTurn);
    // The notes in hand are those `listing` begins with; its next ones are moved over, so
    // that no turn pays for letting go of a copy of them all.
    NoteListing shown{listing.today, std::move(listing_.notes), listing.message, listing.leftOut};
    shown.notes.reserve(listing.notes.size());
    const auto next = listing.notes.begin() + std::ptrdiff_t(first);
    shown.notes.insert(shown.notes.end(), std::make_move_iterator(next),
                       std::make_move_iterator(next + std::ptrdiff_t(count)));
    if (first + count < listing.notes.size()) {
        rows_.reserve(rows_.offset() + listing.notes.size());
        filling_ = std::move(listing);
        fillingTurn_.start();
    }
    emit rowsAboutToBeAppended(count);
    listing_ = std::move(shown);
    rows_.append(listing_, first);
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
    return !listing.today && !listing_.today && listing.leftOut == listing_.leftOut &&
           listing.notes.size() > listing_.notes.size() &&
           std::equal(listing_.notes.begin(), listing_.notes.end(), listing.notes.begin());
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
        listing_.notes, [&](std::size_t i) { return rows_.titleHead(offset + i, titleKeys_); },
        [&](std::size_t i) -> const QByteArray& { return titleKeys_.of(listing_.notes[i].path); }, locale);
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit rowsAboutToBeReordered();
    permute(listing_.notes, order);
    rows_.reorder(order);
    emit rowsReordered(order);
    emit listingChanged(std::nullopt);
}

void ShownNotes::publish(NoteListing listing, std::optional<std::vector<ListingEdit>> edits)
{
    if (edits) {
        for (const ListingEdit& edit : *edits) {
            emit rowAboutToBeEdited(edit);
            rows_.apply(edit);
            emit rowEdited(edit);
        }
        rows_.takeToday(listing);
        listing_ = std::move(listing);
    } else {
        emit rowsAboutToBeReplaced();
        listing_ = std::move(listing);
        rows_.reset(listing_);
        emit rowsReplaced();
    }
    emit listingChanged(edits);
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
    // While a project opens, its notes come a slice at a time and the listing and its rows
    // grow by doubling; once it is read, they are kept in arrays of their own size, and
    // the room the opening used is given back.
    const bool read = library_.state().phase() == LibraryState::Phase::ready();
    if (read && !read_) {
        listing_.notes.shrink_to_fit();
        rows_.squeeze();
        releaseFreeHeap();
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
    const auto found = state.notes().find(note);
    return found == state.notes().end() ? nullptr : &found->second;
}

// The notes not `leaving`, in their order, merged with the sorted `coming`: what sorting
// them all would give, each entry moved once. `from` gets, for each of the merged notes,
// its position among `notes`, or none for a coming one.
std::vector<NoteEntry> merged(std::vector<NoteEntry> notes, const std::vector<char>& leaving,
                              std::vector<NoteEntry> coming, const NoteSort& sort, const QString& locale,
                              std::vector<std::optional<std::size_t>>& from)
{
    // Positions below notes.size() are the notes', the others the coming ones'.
    const std::size_t comingFrom = notes.size();
    const auto entry = [&](std::size_t i) -> NoteEntry& { return i < comingFrom ? notes[i] : coming[i - comingFrom]; };
    std::vector<std::size_t> staying;
    staying.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (!leaving[i])
            staying.push_back(i);
    std::vector<std::size_t> arriving(coming.size());
    std::iota(arriving.begin(), arriving.end(), comingFrom);
    std::vector<std::size_t> order;
    order.reserve(staying.size() + arriving.size());
    std::merge(staying.begin(), staying.end(), arriving.begin(), arriving.end(), std::back_inserter(order),
               [&](std::size_t a, std::size_t b) { return sort.areInIncreasingOrder(entry(a), entry(b), locale); });
    std::vector<NoteEntry> all;
    all.reserve(order.size());
    from.clear();
    from.reserve(order.size());
    for (const std::size_t i : order) {
        all.push_back(std::move(entry(i)));
        from.push_back(i < comingFrom ? std::optional(i) : std::nullopt);
    }
    return all;
}

}  // namespace

// Notes that only come cost their own places, found by halving, and one pass moving the
// rows after the first of them: the rows are appended and then put in order, so the
// list's selection and current row stay on their notes and nothing is made anew.
void ShownNotes::insertComing(NoteListing listing, std::vector<NoteEntry> coming)
{
    const NoteSort sort = preferences_.values().noteSort;
    const QString& locale = library_.state().collationLocale();
    coming = sort.sorted(std::move(coming), locale);
    const std::vector<NoteEntry>& notes = listing.notes;
    const std::size_t staying = notes.size();
    std::vector<std::optional<std::size_t>> from;
    std::vector<std::size_t> order;
    from.reserve(staying + coming.size());
    order.reserve(staying + coming.size());
    std::size_t kept = 0;
    auto searched = notes.begin();
    for (std::size_t next = 0; next < coming.size(); ++next) {
        searched = std::lower_bound(searched, notes.end(), coming[next], [&](const NoteEntry& a, const NoteEntry& b) {
            return sort.areInIncreasingOrder(a, b, locale);
        });
        for (const std::size_t place = std::size_t(searched - notes.begin()); kept < place; ++kept) {
            from.push_back(kept);
            order.push_back(kept);
        }
        from.push_back(std::nullopt);
        order.push_back(staying + next);
    }
    for (; kept < staying; ++kept) {
        from.push_back(kept);
        order.push_back(kept);
    }

    emit rowsAboutToBeAppended(coming.size());
    listing_ = std::move(listing);
    listing_.notes.insert(listing_.notes.end(), std::make_move_iterator(coming.begin()),
                          std::make_move_iterator(coming.end()));
    rows_.append(listing_, staying);
    emit rowsAppended();
    emit rowsAboutToBeReordered();
    interleaveAppended(listing_.notes, 0, staying, from);
    rows_.mergeAppended(from);
    emit rowsReordered(order);
    emit listingChanged(std::nullopt);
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
    NoteListing listing;
    listing.today = TodayRow::forListing(today_, selected, {}, state);
    if (rowOf(listing.today) != rowOf(listing_.today))
        return false;
    if (!listing.today)
        listing.message = NoteListing::folderMessage(selected, state);
    if (listing.message != listing_.message)
        return false;
    listing.leftOut = NoteListing::leftOutIn(selected, state);
    if (listing.leftOut != listing_.leftOut)
        return false;

    // Today's note stands in its own row above the others.
    const NoteEntry* todays = listing.today ? listing.today->entry() : nullptr;
    const std::optional<NotePath> apart =
        todays && todays->path.folder.isRoot() ? std::optional(todays->path) : std::nullopt;
    const NoteSort sort = preferences_.values().noteSort;
    const QString& locale = state.collationLocale();

    // Borrowed for the edits and handed back when nothing changed.
    listing.notes = std::move(listing_.notes);
    std::unordered_set<NotePath> seen;
    std::vector<NotePath> unique;
    for (const NotePath& note : touched)
        if (seen.insert(note).second)
            unique.push_back(note);
    if (unique.size() > fewNotes) {
        // Many notes at once (a folder read while the project opens): their rows are
        // taken out and the rest merged with them in one pass, and the listing is given
        // anew, rather than each note costing a pass over the whole listing.
        std::vector<NoteEntry>& notes = listing.notes;
        const std::size_t offset = rows_.offset();
        std::vector<char> leaving(notes.size(), 0);
        std::vector<NoteEntry> coming;
        for (const NotePath& note : unique) {
            const NoteEntry* was = nullptr;
            if (note != apart)
                if (const std::optional<int> row = rows_.positionOf(ListRow::note(note));
                    row && std::size_t(*row) >= offset) {
                    was = &notes[std::size_t(*row) - offset];
                }
            const NoteEntry* now = note != apart ? listed(selected, state, note) : nullptr;
            if (was && now && *was == *now)
                continue;
            if (was)
                leaving[std::size_t(was - notes.data())] = 1;
            if (now)
                coming.push_back(*now);
        }
        if (coming.empty() && std::find(leaving.begin(), leaving.end(), 1) == leaving.end() &&
            listing.today == listing_.today) {
            listing_.notes = std::move(notes);
            return true;
        }
        if (coming.size() > 0 && std::find(leaving.begin(), leaving.end(), 1) == leaving.end() &&
            listing.today == listing_.today) {
            insertComing(std::move(listing), std::move(coming));
            return true;
        }
        std::vector<std::optional<std::size_t>> from;
        notes = merged(std::move(notes), leaving, sort.sorted(std::move(coming), locale), sort, locale, from);
        // Today's row kept its identity, so the rows that stay are moved with their notes.
        emit rowsAboutToBeReplaced();
        listing_ = std::move(listing);
        rows_.merge(listing_, from);
        emit rowsReplaced();
        emit listingChanged(std::nullopt);
        return true;
    }

    std::vector<ListingEdit> edits;
    for (const NotePath& note : unique) {
        std::vector<NoteEntry>& notes = listing.notes;
        const auto was = std::find_if(notes.begin(), notes.end(), [&](const NoteEntry& e) { return e.path == note; });
        const NoteEntry* now = note != apart ? listed(selected, state, note) : nullptr;
        if (was == notes.end() && !now)
            continue;
        if (was != notes.end() && now && *was == *now)
            continue;
        ListingEdit edit;
        if (was != notes.end()) {
            edit.from = std::size_t(was - notes.begin());
            notes.erase(was);
        }
        if (now) {
            const auto place = std::lower_bound(notes.begin(), notes.end(), *now, [&](const NoteEntry& a, const NoteEntry& b) {
                return sort.areInIncreasingOrder(a, b, locale);
            });
            edit.to = std::size_t(place - notes.begin());
            notes.insert(place, *now);
            edit.entry = *now;
        }
        edits.push_back(std::move(edit));
    }
    if (edits.empty() && listing.today == listing_.today) {
        listing_.notes = std::move(listing.notes);
        return true;
    }
    publish(std::move(listing), std::move(edits));
    return true;
}

}  // namespace pennwick

#include "moc_ShownNotes.cpp"
