#pragma once

#include "core/markdown/NamedPaths.h"
#include "core/project-model/Paths.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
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

// A copy costs a few hundred pointers, not the paths: the names are held in shards that
// copies share, and a shard is copied only when one of its holders changes it while
// another still holds it. A copy taken on one thread therefore stays exactly as it was,
// and may be read on another thread, while the original goes on changing; each copy
// itself belongs to one thread at a time.
template <typename Path>
class TargetsByName {
public:
    // How a folded name is hashed; a test may give one under which names collide.
    using Hashing = std::uint64_t (*)(const QString& folded);
    static std::uint64_t hashOf(const QString& folded);

    explicit TargetsByName(Hashing hashing = &hashOf) : hashing_(hashing) {}

    static QString nameOf(const Path& path) { return targetName(path); }

    // The paths whose names fold to `folded`; none when there are none.
    const NamedPaths<Path>* named(const QString& folded) const;

    // Each says whether anything changed.
    bool add(const Path& path);
    bool remove(const Path& path);
    bool contains(const Path& path) const;

    bool empty() const { return names_ == 0; }
    // How many names.
    std::size_t size() const { return names_; }
    // How many paths.
    std::size_t pathCount() const { return paths_; }

    // Every path, the names in no particular order.
    template <typename Each>
    void forEach(const Each& each) const
    {
        for (const auto& shard : shards_)
            if (shard)
                for (const auto& [hash, paths] : *shard)
                    for (const Path& path : paths)
                        each(path);
        if (apart_)
            for (const auto& [name, paths] : *apart_)
                for (const Path& path : paths)
                    each(path);
    }

    // The same paths, whatever their order under each name.
    template <typename P>
    friend bool operator==(const TargetsByName<P>& a, const TargetsByName<P>& b);

private:
    using ByHash = std::unordered_map<std::uint64_t, NamedPaths<Path>>;
    using Apart = std::unordered_map<QString, NamedPaths<Path>>;
    // Enough that a shard of a project of 200,000 notes holds under a thousand names, few
    // enough that copying the shards costs next to nothing.
    static constexpr int shardBits = 8;
    static constexpr std::size_t shardCount = std::size_t(1) << shardBits;
    static std::size_t shardOf(std::uint64_t hash) { return std::size_t(hash >> (64 - shardBits)); }

    // The folded name of the paths held under a hash.
    static QString foldedNameOf(const NamedPaths<Path>& paths);
    const ByHash* shardFor(std::uint64_t hash) const;
    const NamedPaths<Path>* underHash(std::uint64_t hash) const;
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
