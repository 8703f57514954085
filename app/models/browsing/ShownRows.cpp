#include "app/models/browsing/ShownRows.h"

#include "app/models/browsing/Permutation.h"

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
        return {*entry, true};
    return {std::nullopt, false};
}

void ShownRows::reset(const NoteListing& listing)
{
    items_ = ShownItem::of(listing);
    slots_.clear();
    slots_.reserve(items_.size());
    itemSlots_.resize(items_.size());
    slotPositions_.resize(items_.size());
    slotHeads_.assign(items_.size(), std::nullopt);
    freeSlots_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        slots_.emplace(items_[i].id(), i);
        itemSlots_[i] = i;
        slotPositions_[i] = int(i);
    }
}

std::optional<int> ShownRows::positionOf(const ListRow& id) const
{
    const auto found = slots_.find(id);
    if (found == slots_.end())
        return std::nullopt;
    return slotPositions_[found->second];
}

void ShownRows::renumber(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        slotPositions_[itemSlots_[i]] = int(i);
}

std::size_t ShownRows::takeSlot(const ListRow& id)
{
    std::size_t slot = slotPositions_.size();
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        slotHeads_[slot].reset();
    } else {
        slotPositions_.push_back(0);
        slotHeads_.push_back(std::nullopt);
    }
    slots_.insert_or_assign(id, slot);
    return slot;
}

void ShownRows::freeSlot(std::size_t position)
{
    slots_.erase(items_[position].id());
    freeSlots_.push_back(itemSlots_[position]);
}

void ShownRows::apply(const ListingEdit& edit)
{
    const std::size_t offset = this->offset();
    const auto at = [](auto& vector, std::size_t position) { return vector.begin() + std::ptrdiff_t(position); };
    if (edit.from && edit.to) {
        const std::size_t from = offset + *edit.from;
        const std::size_t to = offset + *edit.to;
        if (from == to) {
            items_[to] = ShownItem::ofNote(*edit.entry);
            return;
        }
        const std::size_t slot = itemSlots_[from];
        items_.erase(at(items_, from));
        itemSlots_.erase(at(itemSlots_, from));
        items_.insert(at(items_, to), ShownItem::ofNote(*edit.entry));
        itemSlots_.insert(at(itemSlots_, to), slot);
        renumber(std::min(from, to), std::max(from, to) + 1);
        return;
    }
    if (edit.from) {
        const std::size_t from = offset + *edit.from;
        freeSlot(from);
        items_.erase(at(items_, from));
        itemSlots_.erase(at(itemSlots_, from));
        renumber(from, items_.size());
        return;
    }
    if (edit.to) {
        const std::size_t to = offset + *edit.to;
        items_.insert(at(items_, to), ShownItem::ofNote(*edit.entry));
        itemSlots_.insert(at(itemSlots_, to), takeSlot(items_[to].id()));
        renumber(to, items_.size());
    }
}

void ShownRows::append(const NoteListing& listing, std::size_t first)
{
    // No exact reserve: rows may come a slice at a time, and growing by doubling moves
    // them rarely.
    const std::size_t from = items_.size();
    for (std::size_t i = first; i < listing.notes.size(); ++i) {
        items_.push_back(ShownItem::ofNote(listing.notes[i]));
        itemSlots_.push_back(takeSlot(items_.back().id()));
    }
    renumber(from, items_.size());
}

void ShownRows::reserve(std::size_t count)
{
    items_.reserve(count);
    itemSlots_.reserve(count);
    slotPositions_.reserve(count);
    slotHeads_.reserve(count);
    // Never fewer buckets: asking for fewer than it has may rehash the map smaller.
    if (float(count) > float(slots_.bucket_count()) * slots_.max_load_factor())
        slots_.reserve(count);
}

void ShownRows::reorder(const std::vector<std::size_t>& order)
{
    const std::size_t offset = this->offset();
    permute(items_, order, offset);
    permute(itemSlots_, order, offset);
    renumber(offset, items_.size());
}

void ShownRows::merge(const NoteListing& listing, const std::vector<std::optional<std::size_t>>& from)
{
    const std::size_t offset = this->offset();
    std::vector<char> kept(items_.size(), 0);
    for (const std::optional<std::size_t>& was : from)
        if (was)
            kept[offset + *was] = 1;
    for (std::size_t i = offset; i < items_.size(); ++i)
        if (!kept[i])
            freeSlot(i);
    std::vector<ShownItem> items;
    std::vector<std::size_t> itemSlots;
    items.reserve(offset + from.size());
    itemSlots.reserve(offset + from.size());
    if (offset > 0) {
        items.push_back(ShownItem::ofToday(*listing.today));
        itemSlots.push_back(itemSlots_.front());
    }
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i]) {
            items.push_back(std::move(items_[offset + *from[i]]));
            itemSlots.push_back(itemSlots_[offset + *from[i]]);
        } else {
            items.push_back(ShownItem::ofNote(listing.notes[i]));
            itemSlots.push_back(takeSlot(items.back().id()));
        }
    }
    items_ = std::move(items);
    itemSlots_ = std::move(itemSlots);
    renumber(0, items_.size());
}

void ShownRows::mergeAppended(const std::vector<std::optional<std::size_t>>& from)
{
    const std::size_t offset = this->offset();
    const std::size_t count = items_.size() - offset - std::size_t(std::count(from.begin(), from.end(), std::nullopt));
    const std::size_t first = interleaveAppended(items_, offset, count, from);
    interleaveAppended(itemSlots_, offset, count, from);
    renumber(offset + first, items_.size());
}

TitleHead ShownRows::titleHead(std::size_t position, const TitleKeys& keys)
{
    std::optional<TitleHead>& head = slotHeads_[itemSlots_[position]];
    if (!head)
        head = keys.headOf(items_[position].entry->path);
    return *head;
}

void ShownRows::forgetTitleKeys() { std::fill(slotHeads_.begin(), slotHeads_.end(), std::nullopt); }

void ShownRows::squeeze()
{
    items_.shrink_to_fit();
    itemSlots_.shrink_to_fit();
    slotPositions_.shrink_to_fit();
    slotHeads_.shrink_to_fit();
}

void ShownRows::takeToday(const NoteListing& listing)
{
    if (listing.today && !items_.empty())
        items_.front() = ShownItem::ofToday(*listing.today);
}

}  // namespace pennwick
