/*
 * Keeps a listing's entries in fixed places and its order as a separate row of place numbers.
 * Notes coming in are first matched with the source table, then put in an emptied place or a new
 * one, and the order names that place. Reordering touches the numbers alone. Each place is either
 * named by the order or waiting in the list of empty ones, and the methods keep these two in step.
 */
#include "app/models/browsing/ListedNotes.h"

#include "app/models/browsing/Interleave.h"
#include "app/models/browsing/Permutation.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace pennwick {

ListedNotes::ListedNotes(std::vector<NoteEntry>&& notes, const NoteTable* source) : source_(source)
{
    reserve(notes.size());
    append(std::make_move_iterator(notes.begin()), std::make_move_iterator(notes.end()));
}

std::uint32_t ListedNotes::place(NoteEntry&& entry)
{
    SharedEntry shared = held(std::move(entry));
    if (empty_.empty()) {
        store_.push_back(std::move(shared));
        return std::uint32_t(store_.size() - 1);
    }
    // The place emptied last is taken first, so the store grows only when no empty place is left.
    const std::uint32_t place = empty_.back();
    empty_.pop_back();
    store_[place] = std::move(shared);
    return place;
}

SharedEntry ListedNotes::held(NoteEntry&& entry) const
{
    // Without a source, or when it has no same entry to share, the note gets an entry of its own.
    if (source_)
        if (SharedEntry shared = source_->shared(entry))
            return shared;
    return SharedEntry(std::move(entry));
}

bool ListedNotes::shares(std::size_t position) const
{
    const SharedEntry& entry = store_[order_[position]];
    return source_ && source_->shared(*entry).sameAs(entry);
}

void ListedNotes::release(std::uint32_t place)
{
    // The entry is let go now, not when its place is taken again.
    store_[place] = SharedEntry();
    empty_.push_back(place);
}

void ListedNotes::replace(std::size_t position, NoteEntry entry) { store_[order_[position]] = held(std::move(entry)); }

void ListedNotes::insert(std::size_t position, NoteEntry entry)
{
    const std::uint32_t at = place(std::move(entry));
    order_.insert(order_.begin() + std::ptrdiff_t(position), at);
}

void ListedNotes::erase(std::size_t position)
{
    // The place is read from the order before its row is erased, as nothing else says where the
    // entry lies.
    release(order_[position]);
    order_.erase(order_.begin() + std::ptrdiff_t(position));
}

void ListedNotes::move(std::size_t from, std::size_t to)
{
    const auto at = [&](std::size_t position) { return order_.begin() + std::ptrdiff_t(position); };
    // Rows a b c d with from 1 and to 3 become a c d b; from 3 to 1 they become a d b c. Equal
    // positions change nothing.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
}

std::size_t ListedNotes::interleave(std::size_t count, const std::vector<std::size_t>& places)
{
    return interleaveAppended(order_, 0, count, places);
}

void ListedNotes::permute(const std::vector<std::size_t>& order) { pennwick::permute(order_, order); }

void ListedNotes::arrange(const std::vector<std::size_t>& order, std::vector<NoteEntry>& coming)
{
    const std::size_t count = size();
    std::vector<char> named(count, 0);
    for (const std::size_t position : order)
        if (position < count)
            named[position] = 1;
    // Leaving notes free their places before new ones are put in, so those places are used again.
    // With a and b in hand and the order {2, 0}, b leaves, coming[0] takes its place and stands
    // before a.
    for (std::size_t position = 0; position < count; ++position)
        if (!named[position])
            release(order_[position]);
    std::vector<std::uint32_t> arranged;
    arranged.reserve(order.size());
    // Each coming note is moved out of its vector, so the order must not name it twice.
    for (const std::size_t position : order)
        arranged.push_back(position < count ? order_[position] : place(std::move(coming[position - count])));
    order_ = std::move(arranged);
}

void ListedNotes::reserve(std::size_t count)
{
    store_.reserve(count);
    order_.reserve(count);
}

void ListedNotes::shrink_to_fit()
{
    // A few empty places wait for the next notes; gathering every entry would cost a
    // move of each, in the one turn that finishes the read.
    if (4 * empty_.size() > size()) {
        // With 100 notes, 25 empty places are left as they are and 26 start the gathering.
        Chunked<SharedEntry> gathered;
        gathered.reserve(size());
        for (const std::uint32_t at : order_)
            gathered.push_back(std::move(store_[at]));
        store_ = std::move(gathered);
        // The entries were gathered in row order, so row i now lies at place i and no place is
        // empty.
        std::iota(order_.begin(), order_.end(), std::uint32_t(0));
        empty_.clear();
    }
    store_.shrink_to_fit();
    order_.shrink_to_fit();
    empty_.shrink_to_fit();
}

}  // namespace pennwick
