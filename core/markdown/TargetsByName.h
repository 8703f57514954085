#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/SharedEntry.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

// Notes or pictures by the folded form of their names (letter case, diacritics and width
// do not count), each name's paths in the order they came. A name is held as a 64-bit
// hash of its folded text rather than as a copy of that text: a copy for each of a large
// project's notes outweighed the paths themselves, whose texts the library shares. What a
// hash finds is checked against the name looked up, and a name whose hash another name
// holds already is kept apart under its folded text.
// The name a path is found by, before folding: a note's title, a picture's file name.
inline QString targetName(const NotePath& note) { return note.title(); }
inline QString targetName(const ImageFile& image) { return image.filename; }

// What holds one path. A note is held by an entry, so that the library's own entries,
// shared, stand for its notes: a path of its own was six times the room of a holder, for
// every note of an open project. A picture holds its path.
template <typename Path>
struct TargetHolder {
    using type = Path;
    static const Path& pathOf(const Path& path) { return path; }
    static Path holding(const Path& path) { return path; }
    static bool sameHolder(const Path&, const Path&) { return true; }
};
template <>
struct TargetHolder<NotePath> {
    using type = SharedEntry;
    static const NotePath& pathOf(const SharedEntry& entry) { return entry->path; }
    // A note from elsewhere than the library gets an entry of its own.
    static SharedEntry holding(const NotePath& path);
    static bool sameHolder(const SharedEntry& a, const SharedEntry& b) { return a.sameAs(b); }
};

// A copy costs a few hundred pointers, not the paths: the names are held in shards that
// copies share, and a shard is copied only when one of its holders changes it while
// another still holds it. A copy taken on one thread therefore stays exactly as it was,
// and may be read on another thread, while the original goes on changing; each copy
// itself belongs to one thread at a time.
template <typename Path>
class TargetsByName {
public:
    using Holder = TargetHolder<Path>;
    using Item = typename Holder::type;
    // How a folded name is hashed; a test may give one under which names collide.
    using Hashing = std::uint64_t (*)(const QString& folded);
    static std::uint64_t hashOf(const QString& folded);

    explicit TargetsByName(Hashing hashing = &hashOf) : hashing_(hashing) {}

    static QString nameOf(const Path& path) { return targetName(path); }

    // The paths whose names fold to `folded`, in the order they came; none when there are none.
    std::optional<std::vector<Path>> named(const QString& folded) const;

    // Each says whether the paths changed. Holding a path already there holds it by the
    // item given from then on, which changes no path.
    bool add(const Path& path) { return put(Holder::holding(path), false); }
    bool hold(const Item& item) { return put(item, true); }
    bool remove(const Path& path);
    bool contains(const Path& path) const;

    bool empty() const { return names_ == 0; }
    // How many names.
    std::size_t size() const { return names_; }
    // How many paths.
    std::size_t pathCount() const { return paths_; }

    // Every item, the names in no particular order.
    template <typename Each>
    void forEachItem(const Each& each) const
    {
        for (const auto& shard : shards_)
            if (shard)
                for (const Slot& slot : shard->places)
                    if (slot.hash != noHash)
                        each(slot.item);
        if (apart_)
            for (const auto& [name, items] : *apart_)
                for (const Item& item : items)
                    each(item);
    }
    // Every path, the names in no particular order.
    template <typename Each>
    void forEach(const Each& each) const
    {
        forEachItem([&](const Item& item) { each(Holder::pathOf(item)); });
    }

    // The same paths, whatever their order under each name.
    template <typename P>
    friend bool operator==(const TargetsByName<P>& a, const TargetsByName<P>& b);

private:
    // The items of one shard by their names' hashes, open addressed in a power of two of
    // places, the items of one hash one after the other along their probe. A place costs
    // the hash and the item: a table of nodes cost a block of the heap for every name.
    static constexpr std::uint64_t noHash = 0;  // an empty place; a hash of 0 is held as 1
    struct Slot {
        std::uint64_t hash = noHash;
        Item item{};
    };
    struct ByHash {
        std::vector<Slot> places;
        std::size_t taken = 0;
        // The items of `hash` in turn, until `each` returns true: that one's place.
        template <typename Each>
        std::optional<std::size_t> find(std::uint64_t hash, const Each& each) const
        {
            const std::size_t mask = places.size() - 1;
            for (std::size_t i = places.empty() ? 0 : hash & mask; !places.empty() && places[i].hash != noHash;
                 i = (i + 1) & mask)
                if (places[i].hash == hash && each(places[i].item))
                    return i;
            return std::nullopt;
        }
        void insert(std::uint64_t hash, Item item);
        void eraseAt(std::size_t at);
    };
    using Apart = std::unordered_map<QString, std::vector<Item>>;
    // Enough that a shard of a project of 200,000 notes holds under a thousand names, few
    // enough that copying the shards costs next to nothing.
    static constexpr int shardBits = 8;
    static constexpr std::size_t shardCount = std::size_t(1) << shardBits;
    static std::size_t shardOf(std::uint64_t hash) { return std::size_t(hash >> (64 - shardBits)); }

    bool put(const Item& item, bool replacing);
    std::uint64_t hashed(const QString& folded) const;
    const ByHash* shardFor(std::uint64_t hash) const;
    // The first item held under the hash, or none.
    const Item* firstUnder(std::uint64_t hash) const;
    // Where the path is held under the hash, or none.
    std::optional<std::size_t> slotOf(std::uint64_t hash, const Path& path) const;
    // The shard of the hash, this copy's own to change.
    ByHash& ownShard(std::uint64_t hash);

    Hashing hashing_;
    std::vector<std::shared_ptr<ByHash>> shards_;  // none until the first name comes
    std::shared_ptr<Apart> apart_;                 // none until a name is kept apart
    std::size_t names_ = 0;
    std::size_t paths_ = 0;
};

template <typename Path>
bool operator==(const TargetsByName<Path>& a, const TargetsByName<Path>& b);

extern template class TargetsByName<NotePath>;
extern template class TargetsByName<ImageFile>;
extern template bool operator==(const TargetsByName<NotePath>&, const TargetsByName<NotePath>&);
extern template bool operator==(const TargetsByName<ImageFile>&, const TargetsByName<ImageFile>&);

}  // namespace pennwick
