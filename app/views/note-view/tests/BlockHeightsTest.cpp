#include "app/views/note-view/BlockHeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace pennwick;

namespace {

// Every running sum and every lookup agrees with a plain sum of the same heights.
void expectSums(const BlockHeights& heights, const std::vector<double>& plain)
{
    ASSERT_EQ(heights.size(), qsizetype(plain.size()));
    double sum = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_DOUBLE_EQ(heights.top(qsizetype(i)), sum) << "block " << i;
        ASSERT_EQ(heights.indexAt(sum + plain[i] / 2), qsizetype(i)) << "block " << i;
        sum += plain[i];
    }
    EXPECT_DOUBLE_EQ(heights.total(), sum);
}

struct Replacement {
    qsizetype from;
    qsizetype count;
    std::vector<double> heights;
};

TEST(BlockHeights, ReplacementsAnywhereKeepEverySumRight)
{
    // Splits and joins at the start, the middle, the end and at powers of two, where the
    // tree's nodes change their spans.
    const std::vector<Replacement> replacements = {
        {0, 1, {3, 4}},    {7, 1, {1, 2, 5}}, {8, 2, {6}},       {15, 1, {2, 2}},  {16, 3, {}},
        {31, 0, {9, 9}},   {40, 1, {7, 1}},   {1, 0, {0.5}},     {63, 1, {4, 4}},  {10, 20, {1}},
    };
    std::vector<double> plain(70);
    std::iota(plain.begin(), plain.end(), 1.0);
    BlockHeights heights;
    heights.reset(plain);
    expectSums(heights, plain);
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(::testing::Message() << "replacing " << r.count << " at " << r.from);
        heights.replace(r.from, r.count, r.heights);
        plain.erase(plain.begin() + r.from, plain.begin() + r.from + r.count);
        plain.insert(plain.begin() + r.from, r.heights.begin(), r.heights.end());
        expectSums(heights, plain);
    }
    // A reset after a longer past starts over.
    plain.assign({2, 3});
    heights.reset(plain);
    expectSums(heights, plain);
}

}  // namespace

TEST(BlockHeights, ReturnsAndPastesInALongNoteKeepEverySumRight)
{
    // Enough blocks for many runs: Returns one after another at one place fill a run until
    // it splits, a deletion empties one, and pastes and deletions reach across runs.
    const auto run = qsizetype(BlockHeights::runLength);
    std::vector<double> plain(std::size_t(run * 6));
    std::iota(plain.begin(), plain.end(), 1.0);
    BlockHeights heights;
    heights.reset(plain);
    std::vector<Replacement> replacements;
    for (int i = 0; i < int(run); ++i)
        replacements.push_back({run + 7, 1, {2, 3}});
    for (int i = 0; i < int(run); ++i)
        replacements.push_back({run + 7, 2, {4}});
    replacements.push_back({run - 3, run / 2, {}});
    replacements.push_back({run / 2, 0, std::vector<double>(std::size_t(run * 3), 1.5)});
    replacements.push_back({0, run * 3, {8}});
    replacements.push_back({run / 2, run / 2, {}});  // the whole second run, as a reset lays them
    replacements.push_back({heights.size() + 1 - run * 3, 0, {5, 6}});
    int checked = 0;
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(::testing::Message() << "replacing " << r.count << " at " << r.from);
        heights.replace(r.from, r.count, r.heights);
        plain.erase(plain.begin() + r.from, plain.begin() + r.from + r.count);
        plain.insert(plain.begin() + r.from, r.heights.begin(), r.heights.end());
        // Every sum is checked now and then, and once a run has split or gone.
        if (++checked % 61 == 0 || heights.size() % run == 0 || r.heights.size() + std::size_t(r.count) > 3)
            expectSums(heights, plain);
    }
    expectSums(heights, plain);
}

TEST(BlockHeights, RunsAskedForTheirHeightsWhenFirstNeededKeepEverySumRight)
{
    const auto run = qsizetype(BlockHeights::runLength);
    const qsizetype length = run / 2;
    std::vector<double> plain(std::size_t(run * 6 + 5));
    std::iota(plain.begin(), plain.end(), 1.0);
    std::vector<double> totals;
    for (std::size_t at = 0; at < plain.size(); at += std::size_t(length))
        totals.push_back(
            std::accumulate(plain.begin() + std::ptrdiff_t(at),
                            plain.begin() + std::ptrdiff_t(std::min(plain.size(), at + std::size_t(length))), 0.0));
    // The heights as they stand when asked: a replacement asks before `plain` follows it,
    // as the layout's document has changed before its heights do.
    std::vector<qsizetype> asked;
    BlockHeights heights;
    heights.reset(qsizetype(plain.size()), totals, [&](qsizetype first, qsizetype n, double* out) {
        asked.push_back(first);
        std::copy_n(plain.begin() + std::ptrdiff_t(first), n, out);
    });
    EXPECT_DOUBLE_EQ(heights.total(), std::accumulate(plain.begin(), plain.end(), 0.0));
    EXPECT_TRUE(asked.empty());
    // Only the run a question lands in is asked for.
    const qsizetype deep = length * 7 + 3;
    EXPECT_DOUBLE_EQ(heights.top(deep), std::accumulate(plain.begin(), plain.begin() + deep, 0.0));
    EXPECT_DOUBLE_EQ(heights.height(deep), plain[std::size_t(deep)]);
    EXPECT_EQ(asked, std::vector<qsizetype> {length * 7});

    const std::vector<Replacement> replacements = {
        {length * 3 + 1, 1, {2, 3}},   {length * 9, 2, {4}},
        {length * 2 - 1, 2, {}},       {length * 5, 0, std::vector<double>(std::size_t(run), 1.5)},
        {length - 2, length + 4, {8}}, {qsizetype(plain.size()) - 1, 1, {5, 6}},
    };
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(::testing::Message() << "replacing " << r.count << " at " << r.from);
        heights.replace(r.from, r.count, r.heights);
        plain.erase(plain.begin() + r.from, plain.begin() + r.from + r.count);
        plain.insert(plain.begin() + r.from, r.heights.begin(), r.heights.end());
        ASSERT_EQ(heights.size(), qsizetype(plain.size()));
        EXPECT_DOUBLE_EQ(heights.total(), std::accumulate(plain.begin(), plain.end(), 0.0));
        const double above = std::accumulate(plain.begin(), plain.begin() + r.from, 0.0);
        EXPECT_DOUBLE_EQ(heights.top(r.from), above);
        EXPECT_EQ(heights.indexAt(above + plain[std::size_t(r.from)] / 2), r.from);
    }
    expectSums(heights, plain);
}

TEST(BlockHeights, TotalsThatDoNotFitTheCountAskForEveryHeightAtOnce)
{
    const std::vector<double> plain {1, 2, 3};
    BlockHeights heights;
    heights.reset(3, {1, 1}, [&](qsizetype first, qsizetype n, double* out) {
        std::copy_n(plain.begin() + std::ptrdiff_t(first), n, out);
    });
    expectSums(heights, plain);
}
