#pragma once

#include "app/browsing/ShownNotes.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

// The rows of a listing, today's row first, each with its position; what the list's rows
// and the board's cards are kept in. The listing's edits are applied one by one, so a
// changed note costs the rows it passes over, not the whole listing.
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
    // Takes the listing's today row, which has kept its identity; true when it changed.
    bool takeToday(const NoteListing& listing);

private:
    void renumber(std::size_t first, std::size_t end);

    std::vector<ShownItem> items_;
    std::unordered_map<ListRow, int> positions_;
};

}  // namespace pennwick
