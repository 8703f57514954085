#include "core/text/Hashing.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace {

struct Counted {
    int value = 0;
    friend bool operator==(const Counted&, const Counted&) = default;
};

int timesHashed = 0;

}  // namespace

template <>
struct std::hash<Counted> {
    std::size_t operator()(const Counted& key) const noexcept
    {
        ++timesHashed;
        return std::size_t(key.value);
    }
};

// A map of every note grows many times while a large project opens: growing must move
// the nodes by the hashes they keep, not hash every path again at once.
TEST(KeptHash, AGrowingMapHashesEachKeyOnce)
{
    std::unordered_map<Counted, int, pennwick::KeptHash<Counted>> map;
    timesHashed = 0;
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i)
        map.emplace(Counted{i}, i);
    EXPECT_GE(map.bucket_count(), std::size_t(count));
    EXPECT_EQ(timesHashed, count);
    EXPECT_EQ(map.at(Counted{count / 2}), count / 2);
}
