#pragma once

#include "core/markdown/NamedPaths.h"
#include "core/project-model/Paths.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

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

    bool empty() const { return byHash_.empty() && apart_.empty(); }
    // How many names.
    std::size_t size() const { return byHash_.size() + apart_.size(); }

    // Every path, the names in no particular order.
    template <typename Each>
    void forEach(const Each& each) const
    {
        for (const auto& [hash, paths] : byHash_)
            for (const Path& path : paths)
                each(path);
        for (const auto& [name, paths] : apart_)
            for (const Path& path : paths)
                each(path);
    }

    // The same paths, whatever their order under each name.
    template <typename P>
    friend bool operator==(const TargetsByName<P>& a, const TargetsByName<P>& b);

private:
    // The folded name of the paths held under a hash.
    static QString foldedNameOf(const NamedPaths<Path>& paths);
    std::size_t pathCount() const;

    Hashing hashing_;
    std::unordered_map<std::uint64_t, NamedPaths<Path>> byHash_;
    std::unordered_map<QString, NamedPaths<Path>> apart_;
};

template <typename Path>
bool operator==(const TargetsByName<Path>& a, const TargetsByName<Path>& b);

extern template class TargetsByName<NotePath>;
extern template class TargetsByName<ImageFile>;
extern template bool operator==(const TargetsByName<NotePath>&, const TargetsByName<NotePath>&);
extern template bool operator==(const TargetsByName<ImageFile>&, const TargetsByName<ImageFile>&);

}  // namespace pennwick
