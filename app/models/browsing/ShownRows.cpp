#include "app/models/browsing/ShownRows.h"

#include "app/models/browsing/Permutation.h"

#include <algorithm>
#include <functional>
#include <utility>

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

namespace {

std::uint32_t hashOf(const ListRow& id) { return std::uint32_t(std::hash<ListRow>{}(id)); }

}  // namespace

void ShownRows::reset(const NoteListing& listing)
{
    items_ = ShownItem::of(listing);
    places_.clear();
    taken_ = 0;
    makeRoom(items_.size());
    itemSlots_.resize(items_.size());
    slotPositions_.resize(items_.size());
    slotHeads_.assign(items_.size(), std::nullopt);
    freeSlots_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        place(hashOf(items_[i].id()), std::uint32_t(i));
        itemSlots_[i] = i;
        slotPositions_[i] = int(i);
    }
}

void ShownRows::makeRoom(std::size_t count)
{
    std::size_t size = std::max<std::size_t>(places_.size(), 16);
    while (4 * count > 3 * size)
        size *= 2;
    if (size == places_.size())
        return;
    std::vector<Place> old = std::exchange(places_, std::vector<Place>(size));
    taken_ = 0;
    for (const Place& each : old)
        if (each.slot != Place::empty)
            place(each.hash, each.slot);
}

void ShownRows::place(std::uint32_t hash, std::uint32_t slot)
{
    makeRoom(taken_ + 1);
    const std::size_t mask = places_.size() - 1;
    std::size_t i = hash & mask;
    while (places_[i].slot != Place::empty)
        i = (i + 1) & mask;
    places_[i] = {hash, slot};
    ++taken_;
}

std::optional<int> ShownRows::positionOf(const ListRow& id) const
{
    if (places_.empty())
        return std::nullopt;
    const std::uint32_t hash = hashOf(id);
    const NotePath* note = id.notePath();
    const std::size_t mask = places_.size() - 1;
    for (std::size_t i = hash & mask; places_[i].slot != Place::empty; i = (i + 1) & mask) {
        if (places_[i].hash != hash)
            continue;
        const int position = slotPositions_[places_[i].slot];
        const ShownItem& item = items_[std::size_t(position)];
        if (note ? item.entry && item.entry->path == *note : !item.entry)
            return position;
    }
    return std::nullopt;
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
    place(hashOf(id), std::uint32_t(slot));
    return slot;
}

void ShownRows::freeSlot(std::size_t position)
{
    const auto slot = std::uint32_t(itemSlots_[position]);
    const std::size_t mask = places_.size() - 1;
    std::size_t hole = hashOf(items_[position].id()) & mask;
    while (places_[hole].slot != slot)
        hole = (hole + 1) & mask;
    // The places after the hole that would not be found past it move into it, one by one.
    for (std::size_t next = (hole + 1) & mask; places_[next].slot != Place::empty; next = (next + 1) & mask) {
        const std::size_t home = places_[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            places_[hole] = places_[next];
            hole = next;
        }
    }
    places_[hole] = Place{};
    --taken_;
    freeSlots_.push_back(slot);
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
    makeRoom(count);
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
