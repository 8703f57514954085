#include "core/markdown/TargetsByName.h"

#include "core/text/Text.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>

namespace pennwick {

SharedEntry TargetHolder<NotePath>::holding(const NotePath& path)
{
    return SharedEntry(NoteEntry(path, Instant{}, std::nullopt, NotePreview::text({}), NoteColor::none));
}

template <typename Path>
std::uint64_t TargetsByName<Path>::hashOf(const QString& folded)
{
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t));
    return qHash(QStringView(folded), std::size_t(0));
}

namespace {

// The held value, this holder's own to change: made when there is none, copied when
// another holder shares it.
template <typename T>
T& owned(std::shared_ptr<T>& held)
{
    if (!held) {
        held = std::make_shared<T>();
    } else if (held.use_count() > 1) {
        held = std::make_shared<T>(*held);
    } else {
        // The last other holder may have let go of it on another thread just now: what it
        // read before then comes before what is written here.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *held;
}

// Where among `items` the path is held, or their end.
template <typename Holder, typename Items, typename Path>
auto findPath(Items& items, const Path& path)
{
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& item) { return Holder::pathOf(item) == path; });
}

}  // namespace

template <typename Path>
void TargetsByName<Path>::ByHash::insert(std::uint64_t hash, Item item)
{
    // At most four fifths taken: a shard of a project of 200,000 notes then fills most of
    // a thousand places, and a probe stays short.
    if ((taken + 1) * 5 > places.size() * 4) {
        std::vector<Slot> old = std::exchange(places, std::vector<Slot>(std::max<std::size_t>(8, places.size() * 2)));
        taken = 0;
        // From an empty place on, so that the items of a hash whose probe wrapped past the
        // end keep their order.
        std::size_t start = 0;
        while (start < old.size() && old[start].hash != noHash)
            ++start;
        for (std::size_t n = 0; n < old.size(); ++n) {
            Slot& slot = old[(start + n) % old.size()];
            if (slot.hash != noHash)
                insert(slot.hash, std::move(slot.item));
        }
    }
    const std::size_t mask = places.size() - 1;
    std::size_t i = hash & mask;
    while (places[i].hash != noHash)
        i = (i + 1) & mask;
    places[i] = Slot{hash, std::move(item)};
    ++taken;
}

template <typename Path>
void TargetsByName<Path>::ByHash::eraseAt(std::size_t at)
{
    // The places after it move back into the hole when their probes pass over it, so that
    // no probe stops short of what it looks for, and the items of a hash keep their order.
    const std::size_t mask = places.size() - 1;
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask; places[next].hash != noHash; next = (next + 1) & mask) {
        const std::size_t home = places[next].hash & mask;
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysPut)
            continue;
        places[hole] = std::move(places[next]);
        hole = next;
    }
    places[hole] = Slot{};
    --taken;
}

template <typename Path>
std::uint64_t TargetsByName<Path>::hashed(const QString& folded) const
{
    const std::uint64_t hash = hashing_(folded);
    return hash == noHash ? 1 : hash;
}

template <typename Path>
auto TargetsByName<Path>::shardFor(std::uint64_t hash) const -> const ByHash*
{
    return shards_.empty() ? nullptr : shards_[shardOf(hash)].get();
}

template <typename Path>
auto TargetsByName<Path>::firstUnder(std::uint64_t hash) const -> const Item*
{
    const ByHash* shard = shardFor(hash);
    if (!shard)
        return nullptr;
    const auto at = shard->find(hash, [](const Item&) { return true; });
    return at ? &shard->places[*at].item : nullptr;
}

template <typename Path>
std::optional<std::size_t> TargetsByName<Path>::slotOf(std::uint64_t hash, const Path& path) const
{
    const ByHash* shard = shardFor(hash);
    if (!shard)
        return std::nullopt;
    return shard->find(hash, [&](const Item& item) { return Holder::pathOf(item) == path; });
}

template <typename Path>
auto TargetsByName<Path>::ownShard(std::uint64_t hash) -> ByHash&
{
    if (shards_.empty())
        shards_.resize(shardCount);
    return owned(shards_[shardOf(hash)]);
}

template <typename Path>
std::optional<std::vector<Path>> TargetsByName<Path>::named(const QString& folded) const
{
    if (apart_)
        if (const auto it = apart_->find(folded); it != apart_->end()) {
            std::vector<Path> paths;
            for (const Item& item : it->second)
                paths.push_back(Holder::pathOf(item));
            return paths;
        }
    const std::uint64_t hash = hashed(folded);
    const Item* first = firstUnder(hash);
    // Another name of the same hash, which the name looked up is not.
    if (!first || text::foldCaseDiacriticsWidth(nameOf(Holder::pathOf(*first))) != folded)
        return std::nullopt;
    std::vector<Path> paths;
    shardFor(hash)->find(hash, [&](const Item& item) {
        paths.push_back(Holder::pathOf(item));
        return false;
    });
    return paths;
}

template <typename Path>
bool TargetsByName<Path>::put(const Item& item, bool replacing)
{
    const Path& path = Holder::pathOf(item);
    if (path.folder.isInTrash())
        return false;
    const QString name = nameOf(path);
    const QString folded = text::foldCaseDiacriticsWidth(name);
    // Looked at before anything is changed: a path already there by the same item leaves
    // every shard shared.
    if (apart_)
        if (const auto apart = apart_->find(folded); apart != apart_->end()) {
            if (const auto at = findPath<Holder>(apart->second, path); at != apart->second.end()) {
                if (replacing && !Holder::sameHolder(*at, item))
                    *findPath<Holder>(owned(apart_)[folded], path) = item;
                return false;
            }
            owned(apart_)[folded].push_back(item);
            ++paths_;
            return true;
        }
    const std::uint64_t hash = hashed(folded);
    if (const Item* first = firstUnder(hash)) {
        // The same name as written needs no folding to tell it is the same folded name.
        const QString firstName = nameOf(Holder::pathOf(*first));
        if (firstName != name && text::foldCaseDiacriticsWidth(firstName) != folded) {
            const auto [at, made] = owned(apart_).try_emplace(folded);
            at->second.push_back(item);
            names_ += made ? 1 : 0;
            ++paths_;
            return true;
        }
        if (const auto at = slotOf(hash, path)) {
            if (replacing && !Holder::sameHolder(shardFor(hash)->places[*at].item, item))
                ownShard(hash).places[*at].item = item;
            return false;
        }
        ownShard(hash).insert(hash, item);
        ++paths_;
        return true;
    }
    ownShard(hash).insert(hash, item);
    ++names_;
    ++paths_;
    return true;
}

template <typename Path>
bool TargetsByName<Path>::remove(const Path& path)
{
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    const std::uint64_t hash = hashed(folded);
    if (const auto at = slotOf(hash, path)) {
        ByHash& shard = ownShard(hash);
        shard.eraseAt(*at);
        names_ -= firstUnder(hash) ? 0 : 1;
        --paths_;
        return true;
    }
    if (!apart_)
        return false;
    if (const auto at = apart_->find(folded); at == apart_->end() || findPath<Holder>(at->second, path) == at->second.end())
        return false;
    Apart& apart = owned(apart_);
    const auto at = apart.find(folded);
    at->second.erase(findPath<Holder>(at->second, path));
    if (at->second.empty()) {
        apart.erase(at);
        --names_;
    }
    --paths_;
    return true;
}

template <typename Path>
bool TargetsByName<Path>::contains(const Path& path) const
{
    // A path held under the hash of its own folded name is held, whatever other names
    // share that hash.
    const QString folded = text::foldCaseDiacriticsWidth(nameOf(path));
    if (slotOf(hashed(folded), path))
        return true;
    if (!apart_)
        return false;
    const auto at = apart_->find(folded);
    return at != apart_->end() && findPath<Holder>(at->second, path) != at->second.end();
}

template <typename Path>
bool operator==(const TargetsByName<Path>& a, const TargetsByName<Path>& b)
{
    using Holder = typename TargetsByName<Path>::Holder;
    if (a.names_ != b.names_ || a.paths_ != b.paths_)
        return false;
    const bool noneApart = (!a.apart_ || a.apart_->empty()) && (!b.apart_ || b.apart_->empty());
    if (a.hashing_ == b.hashing_ && noneApart) {
        // As many paths in both, and a name's paths distinct: each of one found under its
        // hash in the other makes them the same.
        for (std::size_t shard = 0; shard < a.shards_.size(); ++shard) {
            const auto* own = a.shards_[shard].get();
            if (!own || (shard < b.shards_.size() && own == b.shards_[shard].get()))
                continue;
            for (const auto& slot : own->places)
                if (slot.hash != TargetsByName<Path>::noHash && !b.slotOf(slot.hash, Holder::pathOf(slot.item)))
                    return false;
        }
        return true;
    }
    // A name kept apart in one may not be in the other; as many paths in both.
    bool same = true;
    a.forEach([&](const Path& path) { same = same && b.contains(path); });
    return same;
}

template class TargetsByName<NotePath>;
template class TargetsByName<ImageFile>;
template bool operator==(const TargetsByName<NotePath>&, const TargetsByName<NotePath>&);
template bool operator==(const TargetsByName<ImageFile>&, const TargetsByName<ImageFile>&);

}  // namespace pennwick
