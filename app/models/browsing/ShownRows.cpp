#include "app/models/browsing/ShownRows.h"

#include <algorithm>

namespace pennwick {

std::vector<ShownItem> ShownItem::of(const NoteListing& listing)
{
    std::vector<ShownItem> items;
    items.reserve(listing.notes.size() + 1);
    if (listing.today)
        items.push_back(ofToday(*listing.today));
    for (const NoteEntry& entry : listing.notes)
        items.push_back(ofNote(entry));
    return items;
}

ShownItem ShownItem::ofToday(const TodayRow& today)
{
    if (const NoteEntry* entry = today.entry())
        return {ListRow::note(entry->path), *entry, true};
    return {ListRow::start(), std::nullopt, false};
}

void ShownRows::reset(const NoteListing& listing)
{
    items_ = ShownItem::of(listing);
    positions_.clear();
    positions_.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
        positions_.emplace(items_[i].id, int(i));
}

std::optional<int> ShownRows::positionOf(const ListRow& id) const
{
    const auto found = positions_.find(id);
    if (found == positions_.end())
        return std::nullopt;
    return found->second;
}

void ShownRows::renumber(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        positions_.insert_or_assign(items_[i].id, int(i));
}

void ShownRows::apply(const ListingEdit& edit)
{
    const std::size_t offset = this->offset();
    const auto begin = items_.begin();
    if (edit.from && edit.to) {
        const std::size_t from = offset + *edit.from;
        const std::size_t to = offset + *edit.to;
        if (from == to) {
            items_[to] = ShownItem::ofNote(*edit.entry);
            return;
        }
        items_.erase(begin + std::ptrdiff_t(from));
        items_.insert(items_.begin() + std::ptrdiff_t(to), ShownItem::ofNote(*edit.entry));
        renumber(std::min(from, to), std::max(from, to) + 1);
        return;
    }
    if (edit.from) {
        const std::size_t from = offset + *edit.from;
        positions_.erase(items_[from].id);
        items_.erase(begin + std::ptrdiff_t(from));
        renumber(from, items_.size());
        return;
    }
    if (edit.to) {
        const std::size_t to = offset + *edit.to;
        items_.insert(begin + std::ptrdiff_t(to), ShownItem::ofNote(*edit.entry));
        renumber(to, items_.size());
    }
}

void ShownRows::takeToday(const NoteListing& listing)
{
    if (listing.today && !items_.empty())
        items_.front() = ShownItem::ofToday(*listing.today);
}

}  // namespace pennwick
