#pragma once

#include "core/project-model/NoteListing.h"
#include "core/project-model/TitleKeys.h"
#include "core/project-model/TodaysNote.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace pennwick {

// One row of the list or card of the board: a note, today's note, or the invitation to
// start today's note. Every note of an open project has one, so its identity follows
// from its entry rather than being kept beside it.
struct ShownItem {
    std::optional<NoteEntry> entry;  // none for the invitation
    bool isToday = false;

    bool isStart() const { return !entry; }
    ListRow id() const { return entry ? ListRow::note(entry->path) : ListRow::start(); }
    // Today's row first when the listing has one, then its notes in order.
    static std::vector<ShownItem> of(const NoteListing& listing);
    static ShownItem ofToday(const TodayRow& today);
    static ShownItem ofNote(NoteEntry entry) { return {std::move(entry), false}; }
    friend bool operator==(const ShownItem&, const ShownItem&) = default;
};

// Puts the items appended after the first `count` (counted from `offset`) among those,
// each group keeping its own order: place i takes item `from[i]` of the first ones, or the
// next appended one where it has none. Nothing before the first appended place moves, and
// every item after it moves once, towards the end; only the appended items are held
// aside meanwhile. Returns that first place, counted from `offset`.
template <typename T>
std::size_t interleaveAppended(std::vector<T>& items, std::size_t offset, std::size_t count,
                               const std::vector<std::optional<std::size_t>>& from)
{
    const auto at = [&](std::size_t i) { return items.begin() + std::ptrdiff_t(offset + i); };
    std::vector<T> appended(std::make_move_iterator(at(count)), std::make_move_iterator(items.end()));
    std::size_t next = appended.size();
    std::size_t place = from.size();
    while (next > 0) {
        --place;
        if (from[place]) {
            *at(place) = std::move(*at(*from[place]));
        } else {
            --next;
            *at(place) = std::move(appended[next]);
        }
    }
    return place;
}

// One note's move within a listing's notes, by positions in them: taken out at `from`
// (of the notes before the edit), put in at `to` (of the notes after it) with its new
// entry. A note that stays where it was and changed has both at the same place.
struct ListingEdit {
    std::optional<std::size_t> from;
    std::optional<std::size_t> to;
    std::optional<NoteEntry> entry;  // set with `to`
    friend bool operator==(const ListingEdit&, const ListingEdit&) = default;
};

// The rows of a listing, today's row first, each with its position: the list's rows and
// the board's cards. The listing's edits are applied one by one, so a changed note costs
// the rows it passes over, not the whole listing. A row keeps one slot while it is shown,
// which holds its position and its title's collation key's head: moving rows rewrites positions
// in an array, without hashing the rows again. Rows are found by their identity in a
// table of slots and hashes, open addressed: eight bytes a place, where a map would keep
// a copy of every row's identity in a node of its own.
class ShownRows {
public:
    void reset(const NoteListing& listing);

    const std::vector<ShownItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    const ShownItem& operator[](std::size_t position) const { return items_[position]; }
    std::optional<int> positionOf(const ListRow& id) const;
    // Where the listing's notes begin: after today's row when there is one.
    std::size_t offset() const { return !items_.empty() && (items_.front().isToday || items_.front().isStart()) ? 1 : 0; }

    // One note edit of the listing; the rows between its old and its new place shift by one.
    void apply(const ListingEdit& edit);
    // The notes put in a new order: the note at `order[i]` of the listing's notes comes
    // to place i; today's row stays first.
    void reorder(const std::vector<std::size_t>& order);
    // The rows of `listing`, whose today row has kept its identity: note i of it is the
    // row that showed note `from[i]` of the listing before, or a new row where none.
    void merge(const NoteListing& listing, const std::vector<std::optional<std::size_t>>& from);
    // The rows of `listing`'s notes from `first` on, after the rows in hand, which
    // show the notes before it.
    void append(const NoteListing& listing, std::size_t first);
    // Room for `count` rows in all, when they are known to be coming a part at a time:
    // no part then pays for moving or rehashing the rows before it.
    void reserve(std::size_t count);
    // The appended rows put among the others, as `interleaveAppended` puts them.
    void mergeAppended(const std::vector<std::optional<std::size_t>>& from);
    // Takes the listing's today row, which has kept its identity.
    void takeToday(const NoteListing& listing);

    // The head of the collation key of the title of the row at `position`, taken from
    // `keys` the first time and kept with the row until `forgetTitleKeys`: sixteen bytes
    // a row, where whole keys would weigh several times that for every note.
    TitleHead titleHead(std::size_t position, const TitleKeys& keys);
    void forgetTitleKeys();
    // The rows held in arrays of their own size, once they have stopped growing.
    void squeeze();

private:
    struct Place {
        std::uint32_t hash = 0;
        std::uint32_t slot = empty;
        static constexpr std::uint32_t empty = ~std::uint32_t(0);
    };

    void renumber(std::size_t first, std::size_t end);
    std::size_t takeSlot(const ListRow& id);
    void freeSlot(std::size_t position);
    // The table with room for `count` rows, its places found again from their hashes.
    void makeRoom(std::size_t count);
    void place(std::uint32_t hash, std::uint32_t slot);

    std::vector<ShownItem> items_;
    std::vector<std::size_t> itemSlots_;  // by position
    std::vector<int> slotPositions_;       // by slot
    std::vector<std::optional<TitleHead>> slotHeads_;  // by slot
    std::vector<std::size_t> freeSlots_;
    std::vector<Place> places_;  // a power of two of them, at most three quarters taken
    std::size_t taken_ = 0;
};

}  // namespace pennwick
