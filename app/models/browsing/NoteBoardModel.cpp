/*
 * Keeps the board's cards, their estimated heights and their columns in step with the shown notes,
 * and turns clicks, keys and marquee drags into selections in the library. Signals about rows
 * patch the heights one for one with the rows; the listing's closing signal then marks the columns
 * to be dealt again, or everything to be rebuilt. That work waits until the columns are next read.
 * The selection lives in the library, while the focused card, the marquee and the cards' frames
 * are held here.
 */
#include "app/models/browsing/NoteBoardModel.h"

#include "app/models/browsing/Library.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/browsing/Permutation.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/preferences/Preferences.h"

#include <algorithm>
#include <utility>

namespace pennwick {

NoteBoardModel::NoteBoardModel(ShownNotes& shown, NoteActions& actions, QObject* parent)
    : QObject(parent), shown_(shown), actions_(actions), size_(shown.preferences().looks().boardSize)
{
    // Only the edited cards are estimated again; the columns are dealt out anew from the
    // heights, which is what making them from the whole listing does.
    connect(&shown_, &ShownNotes::rowAboutToBeEdited, this, [this](const ListingEdit& edit) {
        // This runs while the rows still hold the old entry, so the path of a leaving note can be
        // read from them. An edit with both from and to loses its height here and gets a new one
        // in the rowEdited handler. Once stale, the heights are rebuilt whole, so patching them
        // would be wasted.
        if (!edit.from || stale_)
            return;
        // Edits count from the first listed note; the offset turns that into a position among the
        // rows, which the heights follow.
        const std::size_t position = shown_.rows().offset() + *edit.from;
        if (!edit.to)
            frames_.erase(shown_.rows()[position].entry->path);
        heights_.erase(heights_.begin() + std::ptrdiff_t(position));
    });
    connect(&shown_, &ShownNotes::rowEdited, this, [this](const ListingEdit& edit) {
        if (!edit.to || stale_)
            return;
        const std::size_t position = shown_.rows().offset() + *edit.to;
        heights_.insert(heights_.begin() + std::ptrdiff_t(position), estimatedHeight(shown_.rows()[position]));
    });
    connect(&shown_, &ShownNotes::rowsAppended, this, [this] {
        if (stale_)
            return;
        // The heights in hand cover the rows from before, so their count is the position of the
        // first new row.
        for (std::size_t position = heights_.size(); position < shown_.rows().size(); ++position)
            heights_.push_back(estimatedHeight(shown_.rows()[position]));
    });
    // Cards that come in among the others are estimated and put among the others' heights
    // as their rows were put among the rows.
    connect(&shown_, &ShownNotes::rowsInserted, this, [this](const std::vector<RowRun>& runs) {
        if (stale_)
            return;
        const std::size_t offset = shown_.rows().offset();
        // Counted before new heights are added at the end: interleaveAppended needs to know how
        // many of the listed notes were there already.
        const std::size_t staying = heights_.size() - offset;
        std::vector<std::size_t> places;
        std::size_t came = 0;
        for (const RowRun& run : runs) {
            for (std::size_t position = run.at; position < run.at + run.count; ++position) {
                heights_.push_back(estimatedHeight(shown_.rows()[position]));
                // A run's position counts rows with the new ones in, but the place wanted counts
                // the old notes before it. With offset 1, a run of 2 at row 3 and a run of 1 at
                // row 6 give the places 2, 2 and 6 - 1 - 2 = 3. This relies on the runs coming in
                // row order.
                places.push_back(run.at - offset - came);
            }
            came += run.count;
        }
        interleaveAppended(heights_, offset, staying, places);
        reordered_ = true;
    });
    // A new order moves the cards' heights with them; only the columns are dealt anew.
    connect(&shown_, &ShownNotes::rowsReordered, this, [this](const std::vector<std::size_t>& order) {
        if (stale_)
            return;
        // Rows before the offset keep their heights where they are; the order speaks of the listed
        // notes alone.
        permute(heights_, order, shown_.rows().offset());
        reordered_ = true;
    });
    connect(&shown_, &ShownNotes::listingChanged, this, [this](const std::optional<std::vector<ListingEdit>>& edits) {
        // The flag is taken and cleared in one step, so an insertion or reordering vouches for the
        // heights in this one change and not in the next.
        const bool reordered = std::exchange(reordered_, false);
        if ((edits || reordered) && !stale_) {
            // The edits speak of listed notes, not of today's card ahead of them, so its height is
            // estimated again each time.
            if (shown_.listing().today)
                heights_.front() = estimatedHeight(shown_.rows()[0]);
            undealt_ = true;
        } else {
            // Nothing has told how the rows moved, so the kept heights can't be matched to them.
            stale_ = true;
        }
        emit cardsChanged();
    });
    // A place changes what a card shows, and so its height.
    connect(&shown_, &ShownNotes::placesChanged, this, &NoteBoardModel::cardsChanged);
    connect(&shown_.preferences(), &Preferences::looksChanged, this, [this] {
        // Other looks change too under this signal; only the board's text size enters the heights.
        const TextSize size = shown_.preferences().looks().boardSize;
        if (size == size_)
            return;
        size_ = size;
        stale_ = true;
        emit cardsChanged();
    });
    connect(&shown_.library(), &Library::selectionChanged, this, &NoteBoardModel::lookChanged);
    // The signals tell of later changes only, so the first cards are made here.
    rebuildCards();
}

const NoteBoardModel& NoteBoardModel::fresh() const
{
    // Only what the listing already decided is dealt out here: nothing anyone sees
    // changes, so reading the columns may do it.
    auto& self = const_cast<NoteBoardModel&>(*this);
    // A full rebuild also deals the columns and clears undealt_, so it goes first when both are
    // due. Several changes between two readings thus cost one dealing.
    if (stale_) {
        self.stale_ = false;
        self.rebuildCards();
    } else if (undealt_) {
        self.undealt_ = false;
        self.columns_ = BoardColumns::distributing(heights_, grid_);
    }
    return *this;
}

void NoteBoardModel::rebuildCards()
{
    // A frame outlives its card when a note leaves without an edit naming it; those frames go
    // here.
    std::erase_if(frames_, [this](const auto& frame) { return !shown_.rows().positionOf(ListRow::note(frame.first)); });
    rebuildColumns();
}

double NoteBoardModel::estimatedHeight(const BoardCard& card) const
{
    return card.entry ? BoardColumns::cardHeight(*card.entry, size_, grid_) : BoardCards::startCardHeight(size_);
}

void NoteBoardModel::rebuildColumns()
{
    // The grid comes first because the card heights are estimated against it.
    grid_ = BoardGrid::make(boardWidth_ - 2 * margin, minimumColumnWidth, columnSpacing);
    heights_.clear();
    heights_.reserve(shown_.rows().size());
    for (const BoardCard& card : shown_.rows())
        heights_.push_back(estimatedHeight(card));
    columns_ = BoardColumns::distributing(heights_, grid_);
    undealt_ = false;
}

std::optional<int> NoteBoardModel::positionOf(const ListRow& id) const
{
    return shown_.rows().positionOf(id);
}

void NoteBoardModel::setBoardWidth(double width)
{
    if (width == boardWidth_)
        return;
    boardWidth_ = width;
    const BoardGrid grid = BoardGrid::make(boardWidth_ - 2 * margin, minimumColumnWidth, columnSpacing);
    // Most steps of a resize can leave the grid as it is, and then no card moves. If a rebuild was
    // still due, fresh() makes it with the new width already set, and cardsChanged was sent when
    // it fell due.
    if (grid == fresh().grid_)
        return;
    rebuildColumns();
    emit cardsChanged();
}

void NoteBoardModel::setFocusedCard(std::optional<ListRow> card)
{
    if (card == focused_)
        return;
    focused_ = std::move(card);
    emit lookChanged();
}

std::optional<NotePath> NoteBoardModel::pinnedFor(int position) const
{
    const BoardCard& card = cards().at(std::size_t(position));
    // Only today's card with an existing note has something to pin; a start card has no entry.
    if (card.isToday && card.entry)
        return card.entry->path;
    return std::nullopt;
}

bool NoteBoardModel::isSelected(const NotePath& note) const
{
    return shown_.library().selection().notes.contains(note);
}

void NoteBoardModel::chooseCard(const NotePath& note, const std::optional<NotePath>& pinned)
{
    Library& library = shown_.library();
    library.select(Selection::make(library.selection().folder, {note}, pinned));
    // The focus follows a chosen card, so the next key press starts from it; toggleCard leaves the
    // focus alone.
    setFocusedCard(ListRow::note(note));
}

void NoteBoardModel::toggleCard(const NotePath& note, const std::optional<NotePath>& pinned)
{
    Library& library = shown_.library();
    const Selection& current = library.selection();
    // `current` refers to the library's own selection, so the new one is fully made before select
    // replaces it.
    library.select(Selection::make(current.folder, current.toggling(note), pinned));
}

void NoteBoardModel::openCard(const NotePath& note, const std::optional<NotePath>& pinned)
{
    shown_.library().selectNote(note, pinned);
}

void NoteBoardModel::openToday(const QDateTime& now)
{
    actions_.openTodaysNote(now);
}

void NoteBoardModel::clearSelection()
{
    Library& library = shown_.library();
    library.select(Selection(library.selection().folder));
}

bool NoteBoardModel::pressReturn(const QDateTime& now)
{
    if (!focused_)
        return false;
    // The focus is kept as a row's identity, not a position, so it survives reordering but may
    // name a card that has left; the key is then not taken.
    const std::optional<int> position = positionOf(*focused_);
    if (!position)
        return false;
    const BoardCard& card = cards()[std::size_t(*position)];
    // A start card has no entry, so it must be sorted out before the path is read.
    if (card.isStart())
        openToday(now);
    else
        openCard(card.entry->path, pinnedFor(*position));
    return true;
}

bool NoteBoardModel::pressSpace(bool toggle)
{
    const std::optional<int> position = focused_ ? positionOf(*focused_) : std::nullopt;
    // A start card can't be selected, so Space does nothing on it.
    if (!position || cards()[std::size_t(*position)].isStart())
        return false;
    const NotePath& note = cards()[std::size_t(*position)].entry->path;
    if (toggle)
        toggleCard(note, pinnedFor(*position));
    else
        chooseCard(note, pinnedFor(*position));
    return true;
}

std::optional<int> NoteBoardModel::takeFocus()
{
    // The focused card wins while it is still on the board, then the single selected note, then
    // the first card. An empty board clears the focus.
    if (focused_)
        if (const std::optional<int> position = positionOf(*focused_))
            return position;
    std::optional<int> position;
    if (const std::optional<NotePath> note = shown_.library().selection().singleNote())
        position = positionOf(ListRow::note(*note));
    if (!position && !cards().empty())
        position = 0;
    setFocusedCard(position ? std::optional<ListRow>(cards()[std::size_t(*position)].id()) : std::nullopt);
    return position;
}

void NoteBoardModel::setFrames(std::unordered_map<NotePath, BoardGrid::Frame> frames)
{
    frames_ = std::move(frames);
}

std::vector<std::pair<NotePath, BoardGrid::Frame>> NoteBoardModel::framedCards() const
{
    std::vector<std::pair<NotePath, BoardGrid::Frame>> framed;
    if (frames_.empty())
        return framed;
    // Cards are walked in board order; start cards and cards without a reported frame are passed
    // over.
    for (const BoardCard& card : cards()) {
        if (!card.entry)
            continue;
        const auto frame = frames_.find(card.entry->path);
        if (frame != frames_.end())
            framed.emplace_back(card.entry->path, frame->second);
    }
    return framed;
}

void NoteBoardModel::selectInMarquee(double startX, double startY, double currentX, double currentY)
{
    marquee_ = BoardGrid::Frame::spanning(startX, startY, currentX, currentY);
    const auto framed = framedCards();
    std::vector<BoardGrid::Frame> frames;
    frames.reserve(framed.size());
    for (const auto& [path, frame] : framed)
        frames.push_back(frame);
    std::unordered_set<NotePath> hit;
    // framesHit answers with indexes into `frames`, which was filled in the order of `framed`, so
    // the same index finds the path.
    for (const std::int64_t index : BoardGrid::framesHit(frames, *marquee_))
        hit.insert(framed[std::size_t(index)].first);
    Library& library = shown_.library();
    // A copy, since select may change the library's selection and the two are compared afterwards.
    const Selection before = library.selection();
    library.select(Selection::make(before.folder, std::move(hit), std::nullopt));
    // A changed selection has already sent lookChanged through the library's signal. When the
    // marquee grows over empty space the selection stays the same, and its new outline has to be
    // told here.
    if (library.selection() == before)
        emit lookChanged();
}

void NoteBoardModel::endMarquee()
{
    if (!marquee_)
        return;
    marquee_.reset();
    emit lookChanged();
}

std::optional<int> NoteBoardModel::moveFocus(BoardMove move)
{
    if (!focused_)
        return std::nullopt;
    const std::optional<int> from = positionOf(*focused_);
    if (!from)
        return std::nullopt;
    // The move depends on which column each card lies in, so columns still waiting to be dealt are
    // dealt first. Without a target the focus stays.
    const std::optional<std::int64_t> target = fresh().columns_.move(*from, move);
    if (!target)
        return std::nullopt;
    setFocusedCard(cards()[std::size_t(*target)].id());
    return int(*target);
}

std::optional<int> NoteBoardModel::revealSelection()
{
    const std::optional<NotePath> note = shown_.library().selection().singleNote();
    if (!note)
        return std::nullopt;
    const std::optional<int> position = positionOf(ListRow::note(*note));
    // The focus is set even when the note has no card now; the caller gets no position, and the
    // focus takes hold if the card comes later.
    setFocusedCard(ListRow::note(*note));
    return position;
}

std::vector<ProjectItem> NoteBoardModel::dragItems(const NotePath& grabbed) const
{
    const auto& selected = shown_.library().selection().notes;
    // With A and B selected, grabbing B drags both, while grabbing C drags C alone and leaves the
    // selection as it is.
    if (!selected.contains(grabbed))
        return {ProjectItem::note(grabbed)};
    std::vector<NotePath> notes(selected.begin(), selected.end());
    std::sort(notes.begin(), notes.end());
    std::vector<ProjectItem> items;
    items.reserve(notes.size());
    for (NotePath& note : notes)
        items.push_back(ProjectItem::note(std::move(note)));
    return items;
}

std::vector<NotePath> NoteBoardModel::menuNotes(const NotePath& card) const
{
    const auto chosen = shown_.library().selection().choosing(card);
    std::vector<NotePath> notes(chosen.begin(), chosen.end());
    // Path order is what NoteActions::deleteNotes expects of the notes it is given.
    std::sort(notes.begin(), notes.end());
    return notes;
}

std::optional<QString> NoteBoardModel::cardPlace(const NotePath& note) const
{
    return shown_.place(note);
}

}  // namespace pennwick

#include "moc_NoteBoardModel.cpp"
