#pragma once

#include "core/project-model/NoteEntry.h"

#include <atomic>
#include <utility>

namespace pennwick {

// A note's entry held once and never changed where it is held, shared by all that show
// the note: the library's table and every row of a list. A changed note is a new entry;
// a row keeps the one it showed until it is told of the change, as it would a copy. A
// holder costs eight bytes, where a copy of the entry costs over a hundred for every row
// of every note. Holders on several threads may share an entry.
class SharedEntry {
public:
    SharedEntry() = default;  // holds no entry
    explicit SharedEntry(NoteEntry entry) : held_(new Held{{1}, std::move(entry)}) {}
    SharedEntry(const SharedEntry& other) noexcept : held_(other.held_) { keep(); }
    SharedEntry(SharedEntry&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    SharedEntry& operator=(const SharedEntry& other) noexcept
    {
        SharedEntry copy(other);
        std::swap(held_, copy.held_);
        return *this;
    }
    SharedEntry& operator=(SharedEntry&& other) noexcept
    {
        SharedEntry taken(std::move(other));
        std::swap(held_, taken.held_);
        return *this;
    }
    ~SharedEntry() { letGo(); }

    explicit operator bool() const { return held_ != nullptr; }
    const NoteEntry& operator*() const { return held_->entry; }
    const NoteEntry* operator->() const { return &held_->entry; }
    // So that a table of shared entries reads as a table of entries.
    operator const NoteEntry&() const { return held_->entry; }
    // Whether both hold the very same entry, not only equal ones.
    bool sameAs(const SharedEntry& other) const { return held_ == other.held_; }

private:
    struct Held {
        std::atomic<unsigned> holders;
        NoteEntry entry;
    };
    void keep() const
    {
        if (held_)
            held_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void letGo()
    {
        if (held_ && held_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete held_;
    }

    Held* held_ = nullptr;
};

}  // namespace pennwick
