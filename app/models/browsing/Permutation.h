#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pennwick {

// Puts `items[offset + order[i]]` at `items[offset + i]` for every i, the items before
// `offset` staying where they are. Each item is moved along its cycle of the order, so
// a new order of a long listing makes no second array of it: sorting again costs moves
// within the memory it already has, not a fresh allocation the size of the listing.
template <typename Items>
void permute(Items& items, const std::vector<std::size_t>& order, std::size_t offset = 0)
{
    std::vector<char> placed(order.size(), 0);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) {
            placed[start] = 1;
            continue;
        }
        typename Items::value_type held = std::move(items[offset + start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = 1;
            const std::size_t from = order[at];
            if (from == start) {
                items[offset + at] = std::move(held);
                break;
            }
            items[offset + at] = std::move(items[offset + from]);
            at = from;
        }
    }
}

}  // namespace pennwick
