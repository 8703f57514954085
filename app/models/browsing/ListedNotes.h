#pragma once

#include "core/project-model/Chunked.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/NoteTable.h"
#include "core/project-model/PositionIterator.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace pennwick {

// A listing's notes in their order, each entry held where it was first put and found by
// its place, four bytes a row. Notes put among the others, taken out, or put in a new
// order move places, never entries: a project of many notes coming in a slice at a time
// costs each slice a pass over the places, where moving the entries after the first
// arrival cost it a pass over every note the list held. A note taken out leaves its
// place empty for the next one to come. An entry is held shared: with the library's own
// entry when it is the same, so that a row costs a few bytes, not a copy of its note.
class ListedNotes {
public:
    using value_type = NoteEntry;
    using size_type = std::size_t;
    using iterator = PositionIterator<const ListedNotes, const NoteEntry&>;
    using const_iterator = iterator;

    ListedNotes() = default;
    // `source`, when given, is the table whose entries the notes put here share when
    // they are the same; it must outlive these notes.
    explicit ListedNotes(std::vector<NoteEntry>&& notes, const NoteTable* source = nullptr);

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // The entries there is room for without taking another chunk, empty places counted.
    std::size_t capacity() const { return store_.capacity(); }
    const NoteEntry& operator[](std::size_t position) const { return *store_[order_[position]]; }
    const NoteEntry& front() const { return (*this)[0]; }
    const NoteEntry& back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // Read by positions, as a sort reads them.
    NoteEntriesView view() const
    {
        return {store_.chunks(), Chunked<SharedEntry>::chunkBits, order_.data(), order_.size()};
    }
    // The table whose entries the notes put from now on share when they are the same.
    void shareFrom(const NoteTable* source) { source_ = source; }
    // Whether the note at `position` shares its entry with the table it was put from.
    bool shares(std::size_t position) const;

    void push_back(NoteEntry entry) { order_.push_back(place(std::move(entry))); }
    template <typename Iterator>
    void append(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    void insert(std::size_t position, NoteEntry entry);
    // The note at `position` given a new entry.
    void replace(std::size_t position, NoteEntry entry);
    void erase(std::size_t position);
    // The note at `from` taken out and put back at `to` (of the notes without it).
    void move(std::size_t from, std::size_t to);
    // Puts the notes after the first `count` among those, as `interleaveAppended` does,
    // returning the first place that changed.
    std::size_t interleave(std::size_t count, const std::vector<std::size_t>& places);
    // The note at `order[i]` comes to position i.
    void permute(const std::vector<std::size_t>& order);
    // The notes as `order` names them: a position below `size()` is a note in hand, one
    // past it the note `coming[position - size()]`; the notes it does not name leave.
    void arrange(const std::vector<std::size_t>& order, std::vector<NoteEntry>& coming);
    void reserve(std::size_t count);
    // No room kept beyond the last chunk; the entries are gathered in order first when
    // many places were left empty.
    void shrink_to_fit();

    friend bool operator==(const ListedNotes& a, const ListedNotes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const ListedNotes& a, const std::vector<NoteEntry>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::uint32_t place(NoteEntry&& entry);
    void release(std::uint32_t place);
    SharedEntry held(NoteEntry&& entry) const;

    Chunked<SharedEntry> store_;
    const NoteTable* source_ = nullptr;
    std::vector<std::uint32_t> order_;  // by position, the place of its entry
    std::vector<std::uint32_t> empty_;  // places whose entry left
};

}  // namespace pennwick
