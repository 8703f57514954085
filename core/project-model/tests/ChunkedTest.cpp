/*
 * Checks Chunked against std::vector, which serves as the model of correct behaviour. One test
 * drives both through the same random edits and compares them after each step. The others pin down
 * what a vector does not promise: items that keep their address while the container grows, and
 * room that is counted in whole chunks.
 */
#include "core/project-model/Chunked.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pennwick;

namespace {

using Small = Chunked<QString, 2>;  // four to a chunk, so that every edit crosses chunks

// Reads through the iterators alone, so a comparison of the result also tests walking from chunk
// to chunk.
std::vector<QString> items(const Small& chunked) { return {chunked.begin(), chunked.end()}; }

}  // namespace

// Every edit leaves what the same edit leaves in an array.
TEST(Chunked, EditsAsAnArrayDoes)
{
    // The fixed seed gives the same edits on each run, so a failing step number can be reproduced.
    std::mt19937 random(3);
    Small chunked;
    std::vector<QString> array;
    for (int step = 0; step < 2000; ++step) {
        const QString item = QString::number(step);
        // Three of the six cases add an item and two remove one, so the list tends to grow by
        // about one item in six steps and spans many chunks of four.
        switch (random() % 6) {
        case 0:
        case 1:
            chunked.push_back(item);
            array.push_back(item);
            break;
        case 2: {
            // The added one lets the position be the end, and keeps the remainder defined while
            // the array is empty.
            const std::size_t at = random() % (array.size() + 1);
            chunked.insert(chunked.begin() + std::ptrdiff_t(at), item);
            array.insert(array.begin() + std::ptrdiff_t(at), item);
            break;
        }
        case 3:
            if (!array.empty()) {
                const std::size_t at = random() % array.size();
                chunked.erase(chunked.begin() + std::ptrdiff_t(at));
                array.erase(array.begin() + std::ptrdiff_t(at));
            }
            break;
        case 4:
            if (!array.empty()) {
                chunked.pop_back();
                array.pop_back();
            }
            break;
        case 5: {
            // Zero and the full size are both possible here, and rotating by either must leave the
            // order alone.
            const std::size_t first = random() % (array.size() + 1);
            std::rotate(chunked.begin(), chunked.begin() + std::ptrdiff_t(first), chunked.end());
            std::rotate(array.begin(), array.begin() + std::ptrdiff_t(first), array.end());
            break;
        }
        }
        // Compared twice: first as read through the iterators, then through the equality between
        // the container and a vector.
        ASSERT_EQ(items(chunked), array) << "step " << step;
        ASSERT_EQ(chunked, array);
    }
    const Small copied = chunked;
    EXPECT_EQ(items(copied), array);
    Small moved = std::move(chunked);
    EXPECT_EQ(items(moved), array);
    // The test relies on a moved-from container being empty, which is more than the standard asks
    // of types in general.
    EXPECT_TRUE(chunked.empty());
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// Growing never moves the items in hand, and gives back all but the last chunk's room.
TEST(Chunked, GrowsWithoutMovingItsItems)
{
    Small chunked;
    chunked.push_back(QStringLiteral("first"));
    const QString* first = &chunked.front();
    for (int i = 0; i < 100; ++i)
        chunked.push_back(QString::number(i));
    EXPECT_EQ(&chunked.front(), first);
    // 101 items need 26 chunks of four, which is room for 104.
    EXPECT_EQ(chunked.capacity(), 104u);
    for (int i = 0; i < 50; ++i)
        chunked.pop_back();
    chunked.shrink_to_fit();
    EXPECT_EQ(chunked.size(), 51u);
    // 51 items are left after the pops; they need 13 chunks, so the room falls to 52.
    EXPECT_EQ(chunked.capacity(), 52u);
    EXPECT_EQ(&chunked.front(), first);
    EXPECT_EQ(chunked.chunks().size(), 13u);
    // The last item has index 50, and 50 = 12 * 4 + 2: the third place of chunk 12.
    EXPECT_EQ(chunked.chunks()[12] + 2, &chunked.back());
}

// Items made from an array keep its order.
TEST(Chunked, TakesAnArraysItems)
{
    std::vector<QString> array{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                               QStringLiteral("e")};
    // Hands over a temporary copy, so that the array is still whole for the comparison below.
    const Small chunked{std::vector<QString>(array)};
    EXPECT_EQ(items(chunked), array);
    EXPECT_EQ(Small(std::vector<QString>{}).capacity(), 0u);
}
