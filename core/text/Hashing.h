#pragma once

#include "core/text/Text.h"

#include <QHashFunctions>

#include <cstddef>
#include <functional>

namespace pennwick {

// Feeds values one after another into a running hash, in a fixed order.
class Hasher {
public:
    explicit Hasher(std::size_t seed = 0) : h_(seed) {}

    Hasher& add(std::size_t value)
    {
        h_ ^= value + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
        return *this;
    }
    Hasher& addText(QStringView s) { return add(text::hash(s)); }

    std::size_t result() const { return h_; }

private:
    std::size_t h_;
};

// The standard hash of a key, for an unordered container that should keep each key's hash
// in the key's node. libstdc++ keeps it for a hasher that may throw, and otherwise hashes
// the key again whenever it needs the key's bucket: when the container grows, every key
// at once, which for the paths or names of tens of thousands of notes keeps the window
// busy for tens of milliseconds. With the hash kept, growing relinks the nodes, and a
// lookup compares hashes before keys, for eight bytes a node.
template <typename Key>
struct KeptHash {
    // Not noexcept, for the reason above.
    std::size_t operator()(const Key& key) const { return std::hash<Key>{}(key); }
};

}  // namespace pennwick

// Gives std::hash<T> to every type with a member `std::size_t hash() const`.
#define PENNWICK_STD_HASH(Type)                                                 \
    template <>                                                                 \
    struct std::hash<Type> {                                                    \
        std::size_t operator()(const Type& v) const noexcept { return v.hash(); } \
    }
