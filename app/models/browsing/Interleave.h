#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace pennwick {

// Puts the items appended after the first `count` (counted from `offset`) among those,
// each group keeping its own order: appended item i comes just before the one at
// `places[i]` of the first ones (at their end for `count`), `places` not decreasing.
// Nothing before the first appended place moves, and every item after it moves once,
// towards the end; only the appended items are held aside meanwhile. Returns that first
// place, counted from `offset`.
template <typename Items>
std::size_t interleaveAppended(Items& items, std::size_t offset, std::size_t count, const std::vector<std::size_t>& places)
{
    using T = typename Items::value_type;
    const auto at = [&](std::size_t i) { return items.begin() + std::ptrdiff_t(offset + i); };
    std::vector<T> appended(std::make_move_iterator(at(count)), std::make_move_iterator(items.end()));
    std::size_t next = appended.size();  // the appended items still to place
    std::size_t kept = count;            // the first items not yet moved
    while (next > 0) {
        // The first items from the last appended one's place on move past it together:
        // one block move, which for places and slots is a copy of memory.
        const std::size_t from = std::min(kept, places[next - 1]);
        std::move_backward(at(from), at(kept), at(kept + next));
        kept = from;
        --next;
        *at(kept + next) = std::move(appended[next]);
    }
    return kept;
}

}  // namespace pennwick
