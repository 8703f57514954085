#pragma once

#include "app/models/browsing/Interleave.h"
#include "app/models/browsing/ListedNotes.h"
#include "app/models/browsing/RowTable.h"
#include "core/project-model/NoteListing.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/TitleKeys.h"
#include "core/project-model/TodaysNote.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace pennwick {

// One row of the list or card of the board: a note, today's note, or the invitation to
// start today's note. It points at the entry its listing holds, so it stands only as
// long as that listing is left as it is.
struct ShownItem {
    const NoteEntry* entry = nullptr;  // none for the invitation
    bool isToday = false;

    bool isStart() const { return !entry; }
    ListRow id() const { return entry ? ListRow::note(entry->path) : ListRow::start(); }
    // Today's row first when the listing has one, then its notes in order.
    static std::vector<ShownItem> of(const NoteListing& listing);
    static ShownItem ofToday(const TodayRow& today) { return {today.entry(), today.entry() != nullptr}; }
    static ShownItem ofNote(const NoteEntry& entry) { return {&entry, false}; }
    // Two rows are alike when they show alike entries, wherever these are held.
    friend bool operator==(const ShownItem& a, const ShownItem& b)
    {
        return a.isToday == b.isToday && (a.entry && b.entry ? *a.entry == *b.entry : a.entry == b.entry);
    }
};

// The listing the rows show, its notes held in chunks where they stay (ListedNotes): a
// listing that grows a part at a time, as a project opens, never moves all of its notes
// to fresh memory, nor copies them all to give back the room it grew into.
struct ShownListing {
    std::optional<TodayRow> today;
    ListedNotes notes;
    std::optional<NoteListMessage> message;
    QStringList leftOut = {};

    // Its notes share the entries of `source` that are the same (ListedNotes).
    static ShownListing of(NoteListing listing, const NoteTable* source = nullptr);
    // Its notes read by their positions, as a sort reads them.
    NoteEntriesView entries() const { return notes.view(); }
    friend bool operator==(const ShownListing& a, const NoteListing& b);
};

// Rows that came in one place: `count` of them from row `at`, counted after they came.
struct RowRun {
    std::size_t at = 0;
    std::size_t count = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

// One note's move within a listing's notes, by positions in them: taken out at `from`
// (of the notes before the edit), put in at `to` (of the notes after it) with its new
// entry. A note that stays where it was and changed has both at the same place.
struct ListingEdit {
    std::optional<std::size_t> from;
    std::optional<std::size_t> to;
    std::optional<NoteEntry> entry;  // set with `to`
    friend bool operator==(const ListingEdit&, const ListingEdit&) = default;
};

// The listing shown and its rows, today's row first, each with its position: the list's
// rows and the board's cards, read from the listing's own entries, so that every note is
// held once however many rows show it. The listing's edits are applied one by one, so a
// changed note costs the rows it passes over, not the whole listing. A row keeps one slot
// while it is shown, which holds its position and its title's collation key's head: moving
// rows rewrites positions in an array, without hashing the rows again. Rows are found by
// their identity in a table of slots and hashes, open addressed: eight bytes a place,
// where a map would keep a copy of every row's identity in a node of its own.
class ShownRows {
public:
    // The rows in order, each read from the listing as it is reached.
    using Iterator = PositionIterator<const ShownRows, ShownItem>;

    void reset(NoteListing listing);
    // The table whose entries the rows share when they show the same: the library's,
    // which outlives the rows.
    void shareFrom(const NoteTable* source)
    {
        source_ = source;
        listing_.notes.shareFrom(source);
    }

    const ShownListing& listing() const { return listing_; }
    std::size_t size() const { return offset() + listing_.notes.size(); }
    bool empty() const { return size() == 0; }
    ShownItem operator[](std::size_t position) const
    {
        const std::size_t offset = this->offset();
        return position < offset ? ShownItem::ofToday(*listing_.today) : ShownItem::ofNote(listing_.notes[position - offset]);
    }
    ShownItem at(std::size_t position) const;
    ShownItem front() const { return (*this)[0]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    std::optional<int> positionOf(const ListRow& id) const;
    // Where the listing's notes begin: after today's row when there is one.
    std::size_t offset() const { return listing_.today ? 1 : 0; }
    // Row by row, whatever listing holds them.
    friend bool operator==(const ShownRows& a, const ShownRows& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

    // One note edit of the listing; the rows between its old and its new place shift by one.
    void apply(const ListingEdit& edit);
    // The notes put in a new order: the note at `order[i]` of the listing's notes comes
    // to place i; today's row stays first.
    void reorder(const std::vector<std::size_t>& order);
    // The notes at the places `leaving` marks taken out, and the `coming` ones, sorted by
    // `sort`, merged with the rest: what sorting them all would give, each note moved once
    // and the rows that stay keeping their slots. Today's row, which has kept its
    // identity, is taken from `listing`, and so is all but its notes.
    void merge(const NoteListing& listing, const std::vector<char>& leaving, std::vector<NoteEntry> coming,
               const NoteSort& sort, const QString& locale);
    // The notes of `listing` from `first`, `count` of them, moved after the notes in hand,
    // which are those it begins with; all but its notes is taken from it.
    void append(NoteListing& listing, std::size_t first, std::size_t count);
    // `notes` after the notes in hand.
    void append(std::vector<NoteEntry> notes);
    // Room for `count` rows in all, when they are known to be coming a part at a time:
    // no part then pays for moving or rehashing the rows before it.
    void reserve(std::size_t count);
    // The `coming` notes put among the listing's, each just before the note at its place
    // in `places` (of the notes before them; after the last for their count), `places`
    // not decreasing: each note after the first place moves once, and only those rows are
    // numbered again. Returns the runs of rows that came, in order.
    std::vector<RowRun> insert(std::vector<NoteEntry> coming, const std::vector<std::size_t>& places);
    // Takes the listing's today row, which has kept its identity.
    void takeToday(const NoteListing& listing);

    // The head of the collation key of the title of the row at `position`, taken from
    // `keys` the first time and kept with the row until `forgetTitleKeys`: sixteen bytes
    // a row, where whole keys would weigh several times that for every note. Rows are
    // given room for them only once a sort by title asks, so a listing never sorted so
    // carries none.
    TitleHead titleHead(std::size_t position, const TitleKeys& keys);
    void forgetTitleKeys();
    // The rows' positions and slots held in arrays of their own size, once they have
    // stopped growing; the notes, held in chunks, keep no more room than one chunk.
    void squeeze();

private:
    void renumber(std::size_t first, std::size_t end);
    void numberAll() const;
    std::uint32_t takeSlot(const ListRow& id);
    void freeSlot(std::size_t position);
    // Slots for the rows from `first` on, which have none yet.
    void takeSlotsFrom(std::size_t first);

    ShownListing listing_;
    const NoteTable* source_ = nullptr;
    std::vector<std::uint32_t> itemSlots_;  // by position
    mutable std::vector<int> slotPositions_;  // by slot, for the positions below `numbered_`
    mutable std::size_t numbered_ = 0;
    std::vector<std::optional<TitleHead>> slotHeads_;  // by slot, or none until asked for
    std::vector<std::uint32_t> freeSlots_;
    RowTable table_;
};

}  // namespace pennwick
