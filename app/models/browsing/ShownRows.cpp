/*
 * Keeps the listing's notes and the rows' slots in step, so that a row's identity leads to its
 * position without searching the rows. A lookup goes from the identity's hash through the table to
 * a slot, and from the slot to a position. The row changes made here give the notes and the slots
 * by position the same new order, then call `renumber`, which may put the numbering off until a
 * lookup asks. Today's row, when there is one, takes position 0, so places among the notes are
 * shifted by `offset()` to become row positions.
 */
#include "app/models/browsing/ShownRows.h"

#include "app/models/browsing/Permutation.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace pennwick {

std::vector<ShownItem> ShownItem::of(const NoteListing& listing)
{
    std::vector<ShownItem> items;
    // One more than the notes, for today's row.
    items.reserve(listing.notes.size() + 1);
    if (listing.today)
        items.push_back(ofToday(*listing.today));
    for (const NoteEntry& entry : listing.notes)
        items.push_back(ofNote(entry));
    return items;
}

ShownListing ShownListing::of(NoteListing listing, const NoteTable* source)
{
    return {std::move(listing.today), ListedNotes(std::move(listing.notes), source), std::move(listing.message),
            std::move(listing.leftOut)};
}

bool operator==(const ShownListing& a, const NoteListing& b)
{
    return a.today == b.today && a.notes == b.notes && a.message == b.message && a.leftOut == b.leftOut;
}

namespace {

// Cut to 32 bits, so two identities can share a hash: a match in the table is settled by comparing
// the rows themselves.
std::uint32_t hashOf(const ListRow& id) { return std::uint32_t(std::hash<ListRow>{}(id)); }

}  // namespace

void ShownRows::reset(NoteListing listing)
{
    // The listing comes first: the size and the identities hashed below are read from it.
    listing_ = ShownListing::of(std::move(listing), source_);
    const std::size_t count = size();
    table_.clear();
    table_.reserve(count);
    itemSlots_.resize(count);
    slotPositions_.resize(count);
    slotHeads_ = {};
    freeSlots_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        // After a reset slot and position are the same number; later edits let them drift apart.
        table_.add(hashOf((*this)[i].id()), std::uint32_t(i));
        itemSlots_[i] = std::uint32_t(i);
        slotPositions_[i] = int(i);
    }
    numbered_ = count;
}

ShownItem ShownRows::at(std::size_t position) const
{
    if (position >= size())
        throw std::out_of_range("ShownRows::at");
    return (*this)[position];
}

std::optional<int> ShownRows::positionOf(const ListRow& id) const
{
    const NotePath* note = id.notePath();
    const std::optional<std::uint32_t> slot = table_.find(hashOf(id), [&](std::uint32_t slot) {
        // Only a row that may be the one asked for needs the positions: asking for a note
        // not shown, as every note coming in is, numbers nothing.
        numberAll();
        const ShownItem item = (*this)[std::size_t(slotPositions_[slot])];
        // An identity without a path is the invitation's, which matches the row that has no entry.
        return note ? item.entry && item.entry->path == *note : !item.entry;
    });
    if (!slot)
        return std::nullopt;
    return slotPositions_[*slot];
}

void ShownRows::renumber(std::size_t first, std::size_t end)
{
    // The rows to the end are numbered once a position is asked for: notes coming a slice
    // at a time then cost no pass over the rows after them while nobody asks.
    if (end == size()) {
        // The lowest changed position wins: with 10 rows numbered, a change from 7 and then one
        // from 9 leave 7 here, and the next lookup numbers 7 to 9.
        numbered_ = std::min(numbered_, first);
        return;
    }
    for (std::size_t i = first; i < end; ++i)
        slotPositions_[itemSlots_[i]] = int(i);
}

void ShownRows::numberAll() const
{
    // Positions below `numbered_` are right already, so a second lookup with no change between
    // them does no work here.
    for (std::size_t i = numbered_; i < itemSlots_.size(); ++i)
        slotPositions_[itemSlots_[i]] = int(i);
    numbered_ = itemSlots_.size();
}

// The position of the slot returned is not valid yet: the caller puts the slot into `itemSlots_`
// and renumbers.
std::uint32_t ShownRows::takeSlot(const ListRow& id)
{
    auto slot = std::uint32_t(slotPositions_.size());
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        // A freed slot may still hold the title head of the row it had before. The heads may also
        // be fewer than the slots, as they grow only in `titleHead`.
        if (slot < slotHeads_.size())
            slotHeads_[slot].reset();
    } else {
        slotPositions_.push_back(0);
    }
    table_.add(hashOf(id), slot);
    return slot;
}

// Must run while the row is still in the listing and in `itemSlots_`, since both its hash and its
// slot are read from there.
void ShownRows::freeSlot(std::size_t position)
{
    const std::uint32_t slot = itemSlots_[position];
    table_.remove(hashOf((*this)[position].id()), slot);
    freeSlots_.push_back(slot);
}

void ShownRows::apply(const ListingEdit& edit)
{
    const std::size_t offset = this->offset();
    ListedNotes& notes = listing_.notes;
    const auto at = [](auto& vector, std::size_t position) { return vector.begin() + std::ptrdiff_t(position); };
    if (edit.from && edit.to) {
        // The same note, so its slot and hash stay; only the rows between move, by one.
        const std::size_t from = *edit.from;
        const std::size_t to = *edit.to;
        // Moving from 1 to 3 turns slots a b c d into a c d b, and moving from 3 to 1 turns them
        // into a d b c, the same shift the notes make.
        notes.move(from, to);
        if (from < to)
            std::rotate(at(itemSlots_, offset + from), at(itemSlots_, offset + from + 1), at(itemSlots_, offset + to + 1));
        else if (to < from)
            std::rotate(at(itemSlots_, offset + to), at(itemSlots_, offset + from), at(itemSlots_, offset + from + 1));
        notes.replace(to, *edit.entry);
        renumber(offset + std::min(from, to), offset + std::max(from, to) + 1);
        return;
    }
    if (edit.from) {
        const std::size_t from = *edit.from;
        freeSlot(offset + from);
        notes.erase(from);
        itemSlots_.erase(at(itemSlots_, offset + from));
        renumber(offset + from, size());
        return;
    }
    if (edit.to) {
        const std::size_t to = *edit.to;
        const std::uint32_t slot = takeSlot(ListRow::note(edit.entry->path));
        notes.insert(to, *edit.entry);
        itemSlots_.insert(at(itemSlots_, offset + to), slot);
        renumber(offset + to, size());
    }
}

void ShownRows::append(NoteListing& listing, std::size_t first, std::size_t count)
{
    const std::size_t from = size();
    const auto next = listing.notes.begin() + std::ptrdiff_t(first);
    listing_.notes.append(std::make_move_iterator(next), std::make_move_iterator(next + std::ptrdiff_t(count)));
    listing_.message = listing.message;
    listing_.leftOut = listing.leftOut;
    takeSlotsFrom(from);
}

void ShownRows::append(std::vector<NoteEntry> notes)
{
    const std::size_t from = size();
    listing_.notes.append(std::make_move_iterator(notes.begin()), std::make_move_iterator(notes.end()));
    takeSlotsFrom(from);
}

// The rows must be in the listing already, for their identities are read from it, and `itemSlots_`
// must end just before `first`.
void ShownRows::takeSlotsFrom(std::size_t first)
{
    for (std::size_t i = first; i < size(); ++i)
        itemSlots_.push_back(takeSlot((*this)[i].id()));
    renumber(first, size());
}

void ShownRows::reserve(std::size_t count)
{
    // `count` includes today's row, which is not among the notes; the minimum keeps a count of 0
    // from wrapping below zero.
    listing_.notes.reserve(count - std::min(count, offset()));
    itemSlots_.reserve(count);
    slotPositions_.reserve(count);
    table_.reserve(count);
}

void ShownRows::reorder(const std::vector<std::size_t>& order)
{
    const std::size_t offset = this->offset();
    listing_.notes.permute(order);
    permute(itemSlots_, order, offset);
    renumber(offset, size());
}

// `leaving` has one mark for each note in hand. The notes that stay and the coming ones must each
// be in the order of `sort` already, since they are merged and not sorted; where two compare
// equal, the one that stayed goes first.
void ShownRows::merge(const NoteListing& listing, const std::vector<char>& leaving, std::vector<NoteEntry> coming,
                      const NoteSort& sort, const QString& locale)
{
    const std::size_t offset = this->offset();
    ListedNotes& notes = listing_.notes;
    // Positions below notes.size() are the notes', the others the coming ones'.
    const std::size_t comingFrom = notes.size();
    const auto entry = [&](std::size_t i) -> const NoteEntry& { return i < comingFrom ? notes[i] : coming[i - comingFrom]; };
    std::vector<std::size_t> staying;
    staying.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Slots freed here can be taken again by the coming notes below.
        if (leaving[i])
            freeSlot(offset + i);
        else
            staying.push_back(i);
    }
    std::vector<std::size_t> arriving(coming.size());
    std::iota(arriving.begin(), arriving.end(), comingFrom);
    std::vector<std::size_t> order;
    order.reserve(staying.size() + arriving.size());
    std::merge(staying.begin(), staying.end(), arriving.begin(), arriving.end(), std::back_inserter(order),
               [&](std::size_t a, std::size_t b) { return sort.areInIncreasingOrder(entry(a), entry(b), locale); });
    std::vector<std::uint32_t> itemSlots;
    itemSlots.reserve(offset + order.size());
    if (offset > 0)
        itemSlots.push_back(itemSlots_.front());
    // Done before `arrange`, while the old positions and the coming entries can still be read.
    for (const std::size_t i : order)
        itemSlots.push_back(i < comingFrom ? itemSlots_[offset + i] : takeSlot(ListRow::note(entry(i).path)));
    notes.arrange(order, coming);
    listing_.today = listing.today;
    listing_.message = listing.message;
    listing_.leftOut = listing.leftOut;
    itemSlots_ = std::move(itemSlots);
    renumber(0, size());
}

// Appends the notes first, which gives them slots, then interleaves notes and slots by the same
// `places`, one for each coming note.
std::vector<RowRun> ShownRows::insert(std::vector<NoteEntry> coming, const std::vector<std::size_t>& places)
{
    const std::size_t offset = this->offset();
    const std::size_t count = listing_.notes.size();
    append(std::move(coming));
    const std::size_t first = listing_.notes.interleave(count, places);
    interleaveAppended(itemSlots_, offset, count, places);
    renumber(offset + first, size());
    std::vector<RowRun> runs;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0 && places[i] == places[i - 1])
            ++runs.back().count;
        else
            runs.push_back({offset + places[i] + i, 1});
    }
    return runs;
}

// The row must have an entry, so the invitation's position may not be asked for.
TitleHead ShownRows::titleHead(std::size_t position, const TitleKeys& keys)
{
    // Sized by slots and not by rows, as freed slots keep their numbers.
    if (slotHeads_.size() < slotPositions_.size())
        slotHeads_.resize(slotPositions_.size());
    std::optional<TitleHead>& head = slotHeads_[itemSlots_[position]];
    if (!head)
        head = keys.headOf((*this)[position].entry->path);
    return *head;
}

void ShownRows::forgetTitleKeys() { std::fill(slotHeads_.begin(), slotHeads_.end(), std::nullopt); }

void ShownRows::squeeze()
{
    listing_.notes.shrink_to_fit();
    itemSlots_.shrink_to_fit();
    slotPositions_.shrink_to_fit();
    slotHeads_.shrink_to_fit();
}

// Today's row must be there both before and after, or in neither: no slot is added or removed
// here, and `offset()` follows from its presence.
void ShownRows::takeToday(const NoteListing& listing) { listing_.today = listing.today; }

}  // namespace pennwick
