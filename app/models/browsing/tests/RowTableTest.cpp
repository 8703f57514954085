// The table of rows' slots finds every slot added and not removed, and no other, while it
// grows through several sizes, with slots removed and added again while an outgrown
// table is still being emptied, and hashes that collide.
#include "app/models/browsing/RowTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace pennwick;

namespace rowTableTest {

struct Case {
    const char* name;
    std::uint32_t hashes;  // distinct hashes the slots share
    int removeOneIn;       // of the steps, one in this many removes a slot
};

class RowTableTest : public ::testing::TestWithParam<Case> {};

TEST_P(RowTableTest, FindsWhatWasAddedAndNotRemovedThroughEveryGrowth)
{
    const Case& c = GetParam();
    std::mt19937 random(7);
    RowTable table;
    std::map<std::uint32_t, std::uint32_t> held;  // slot to hash
    std::vector<std::uint32_t> freed;
    std::uint32_t nextSlot = 0;
    const auto expectHeld = [&] {
        ASSERT_EQ(table.size(), held.size());
        for (const auto& [slot, hash] : held)
            ASSERT_EQ(table.find(hash, [&](std::uint32_t found) { return found == slot; }), slot) << slot;
        for (const std::uint32_t slot : freed) {
            if (!held.contains(slot)) {
                ASSERT_FALSE(table.find(slot % c.hashes, [&](std::uint32_t found) { return found == slot; })) << slot;
            }
        }
    };
    for (int step = 0; step < 6000; ++step) {
        if (!held.empty() && int(random() % std::uint32_t(c.removeOneIn)) == 0) {
            auto victim = held.begin();
            std::advance(victim, random() % held.size());
            table.remove(victim->second, victim->first);
            freed.push_back(victim->first);
            held.erase(victim);
        } else {
            // Freed slots are taken again, as the rows take them.
            std::uint32_t slot = nextSlot;
            if (!freed.empty() && random() % 2 == 0 && !held.contains(freed.back())) {
                slot = freed.back();
                freed.pop_back();
            } else {
                ++nextSlot;
            }
            const std::uint32_t hash = slot % c.hashes;
            table.add(hash, slot);
            held.emplace(slot, hash);
        }
        if (step % 97 == 0) {
            ASSERT_NO_FATAL_FAILURE(expectHeld()) << "step " << step;
        }
    }
    ASSERT_NO_FATAL_FAILURE(expectHeld());
    table.reserve(4 * held.size());
    ASSERT_NO_FATAL_FAILURE(expectHeld());
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.find(0, [](std::uint32_t) { return true; }));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RowTableTest,
                         ::testing::Values(Case{"Growing", 1u << 31, 1000000}, Case{"GrowingAndLeaving", 1u << 31, 3},
                                           Case{"CollidingHashes", 61, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace rowTableTest
