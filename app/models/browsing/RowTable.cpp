#include "app/models/browsing/RowTable.h"

#include <algorithm>
#include <new>

namespace pennwick {

namespace {

// Places of the old table moved along with each slot added: the old table is empty after
// a quarter of its size has been added, long before the new one fills up.
constexpr std::size_t movedPerSlot = 4;

}  // namespace

RowTable::Places RowTable::Places::zeroed(std::size_t size)
{
    auto* at = static_cast<Place*>(std::calloc(size, sizeof(Place)));
    if (!at)
        throw std::bad_alloc();
    return {std::unique_ptr<Place[], Free>(at), size};
}

void RowTable::clear() { *this = RowTable(); }

std::size_t RowTable::sizeFor(std::size_t count, std::size_t from)
{
    std::size_t size = std::max<std::size_t>(from, 16);
    while (4 * count > 3 * size)
        size *= 2;
    return size;
}

void RowTable::put(Places& places, std::uint32_t hash, std::uint32_t tag)
{
    const std::size_t mask = places.size - 1;
    std::size_t i = hash & mask;
    while (places.at[i].tag != empty)
        i = (i + 1) & mask;
    places.at[i] = {hash, tag};
}

void RowTable::moveOn(std::size_t count)
{
    for (const std::size_t end = std::min(leaving_.size, moved_ + count); moved_ < end; ++moved_) {
        Place& place = leaving_.at[moved_];
        if (place.tag >= first)
            put(places_, place.hash, place.tag);
        // An empty place stays empty, so that every probe of the old table still ends.
        if (place.tag != empty)
            place.tag = gone;
    }
    if (moved_ == leaving_.size) {
        leaving_ = {};
        moved_ = 0;
    }
}

void RowTable::reserve(std::size_t count)
{
    const std::size_t size = sizeFor(count, places_.size);
    if (size == places_.size)
        return;
    moveOn(leaving_.size);
    leaving_ = std::exchange(places_, Places::zeroed(size));
    moveOn(leaving_.size);
}

void RowTable::add(std::uint32_t hash, std::uint32_t slot)
{
    const std::size_t size = sizeFor(taken_ + 1, places_.size);
    if (size != places_.size) {
        // Rarely still moving: only a table emptied of most of its slots and filled again.
        moveOn(leaving_.size);
        leaving_ = std::exchange(places_, Places::zeroed(size));
    }
    put(places_, hash, slot + first);
    ++taken_;
    if (leaving_.size > 0)
        moveOn(movedPerSlot);
}

void RowTable::remove(std::uint32_t hash, std::uint32_t slot)
{
    const std::uint32_t tag = slot + first;
    --taken_;
    if (leaving_.size > 0) {
        // Left in place as gone: the probes of the old table's other slots go past it.
        const std::size_t mask = leaving_.size - 1;
        for (std::size_t i = hash & mask; leaving_.at[i].tag != empty; i = (i + 1) & mask)
            if (leaving_.at[i].tag == tag) {
                leaving_.at[i].tag = gone;
                return;
            }
    }
    const std::size_t mask = places_.size - 1;
    std::size_t hole = hash & mask;
    while (places_.at[hole].tag != tag)
        hole = (hole + 1) & mask;
    // The places after the hole that would not be found past it move into it, one by one.
    for (std::size_t next = (hole + 1) & mask; places_.at[next].tag != empty; next = (next + 1) & mask) {
        const std::size_t home = places_.at[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            places_.at[hole] = places_.at[next];
            hole = next;
        }
    }
    places_.at[hole] = Place{0, empty};
}

}  // namespace pennwick
