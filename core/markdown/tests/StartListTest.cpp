// The gap buffer under the editor's block and fence maps.

#include "core/markdown/StartList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pennwick;

namespace {

struct Item {
    qsizetype start = 0;
    int payload = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

std::vector<Item> everyTenth(qsizetype count, int payload = 0)
{
    std::vector<Item> items;
    for (qsizetype i = 0; i < count; ++i)
        items.push_back({i * 10, payload});
    return items;
}

TEST(StartList, AnEditThatAddsAFewItemsNeverGrowsAFreshList)
{
    for (const qsizetype count : {0, 10, 1000, 40000}) {
        StartList<Item> list(everyTenth(count));
        const qsizetype room = list.room();
        // A fresh list must have spare room of at least a quarter of its items.
        EXPECT_GE(room, count / 4) << count;

        // A paste in the first quarter: its items in place of one, all later ones moved on.
        const qsizetype added = std::max<qsizetype>(1, room - 1);
        const qsizetype at = count / 4;
        std::vector<Item> pasted;
        for (qsizetype i = 0; i < added; ++i)
            pasted.push_back({at * 10 + i, 1});
        // Replaces the items from the first index up to the second and moves later starts on by
        // the last argument. With 10 items, the one at 20 gives way and the one at 30 moves to 30
        // + added. In an empty list both indexes are 0, so nothing is replaced.
        list.replace(at, std::min(at + 1, count), pasted, added);

        std::vector<Item> expected = everyTenth(count);
        const auto tail = std::min(at + 1, count);
        for (auto i = std::size_t(tail); i < expected.size(); ++i)
            expected[i].start += added;
        expected.erase(expected.begin() + at, expected.begin() + tail);
        expected.insert(expected.begin() + at, pasted.begin(), pasted.end());
        EXPECT_EQ(list.toVector(), expected) << count;
        // Each added item uses one place and the replaced one gives its place back.
        EXPECT_EQ(list.room(), room - added + (tail - at)) << "no growing, for " << count;
    }
}

}  // namespace
