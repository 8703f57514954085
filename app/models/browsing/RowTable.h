#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace pennwick {

// Slots found by their rows' hashes, open addressed: eight bytes a place, a power of two
// of places, at most three quarters taken. A table that outgrows its places does not move
// them all at once: every slot added from then on takes a few of the old places along,
// and the old table is searched too until it is empty. A list opening a project grows by
// the thousand rows a turn, and moving two hundred thousand places in the one turn that
// crossed the line held the window for tens of milliseconds. The places come from
// zeroed memory, which the system hands out only as each page is first written.
class RowTable {
public:
    RowTable() = default;
    RowTable(RowTable&&) noexcept = default;
    RowTable& operator=(RowTable&&) noexcept = default;

    std::size_t size() const { return taken_; }
    void clear();
    // Room for `count` slots at once, every place moved now: the rows are known to come.
    void reserve(std::size_t count);
    void add(std::uint32_t hash, std::uint32_t slot);
    void remove(std::uint32_t hash, std::uint32_t slot);
    // The first slot of this hash that `matches`, which is asked of every slot of it.
    template <typename Matches>
    std::optional<std::uint32_t> find(std::uint32_t hash, Matches matches) const
    {
        for (const Places* places : {&places_, &leaving_}) {
            const std::size_t mask = places->size - 1;
            for (std::size_t i = hash & mask; places->size > 0 && places->at[i].tag != empty; i = (i + 1) & mask) {
                const Place& place = places->at[i];
                if (place.tag != gone && place.hash == hash && matches(place.tag - first))
                    return place.tag - first;
            }
        }
        return std::nullopt;
    }

private:
    // A place's tag: empty, gone (left the table being emptied, which keeps its probes
    // going past it), or its slot after these two.
    static constexpr std::uint32_t empty = 0;
    static constexpr std::uint32_t gone = 1;
    static constexpr std::uint32_t first = 2;
    struct Place {
        std::uint32_t hash;
        std::uint32_t tag;
    };
    struct Free {
        void operator()(Place* places) const { std::free(places); }
    };
    struct Places {
        std::unique_ptr<Place[], Free> at;
        std::size_t size = 0;
        static Places zeroed(std::size_t size);
    };

    static void put(Places& places, std::uint32_t hash, std::uint32_t tag);
    static std::size_t sizeFor(std::size_t count, std::size_t from);
    // Moves up to `count` more places of the old table, letting it go once it is empty.
    void moveOn(std::size_t count);

    Places places_;
    Places leaving_;  // the outgrown table, emptied from its start
    std::size_t moved_ = 0;
    std::size_t taken_ = 0;  // slots in both
};

}  // namespace pennwick
