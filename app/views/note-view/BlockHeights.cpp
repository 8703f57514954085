#include "app/views/note-view/BlockHeights.h"

#include <algorithm>
#include <bit>

namespace pennwick {

void BlockHeights::reset(std::vector<double> heights)
{
    heights_ = std::move(heights);
    build();
}

void BlockHeights::build()
{
    const std::size_t n = heights_.size();
    // Grown like the heights, never to the exact size: a Return adds one block, and fresh
    // memory on every one costs more than the sums.
    if (tree_.capacity() < n + 1)
        tree_.reserve(std::max(n + 1, 2 * tree_.capacity()));
    tree_.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i) {
        tree_[i] += heights_[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void BlockHeights::set(qsizetype i, double height)
{
    const double diff = height - heights_[std::size_t(i)];
    if (diff == 0)
        return;
    heights_[std::size_t(i)] = height;
    for (std::size_t k = std::size_t(i) + 1; k < tree_.size(); k += k & (~k + 1))
        tree_[k] += diff;
}

double BlockHeights::top(qsizetype i) const
{
    double sum = 0;
    for (std::size_t k = std::size_t(i); k > 0; k -= k & (~k + 1))
        sum += tree_[k];
    return sum;
}

qsizetype BlockHeights::indexAt(double y) const
{
    const std::size_t n = heights_.size();
    if (n == 0)
        return -1;
    // Descend the tree for the last prefix whose sum is at most y.
    std::size_t pos = 0;
    double rest = y;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (pos + step <= n && tree_[pos + step] <= rest) {
            pos += step;
            rest -= tree_[pos];
        }
    }
    return qsizetype(std::min(pos, n - 1));
}

void BlockHeights::replace(qsizetype from, qsizetype count, const std::vector<double>& heights)
{
    if (qsizetype(heights.size()) == count) {
        for (qsizetype i = 0; i < count; ++i)
            set(from + i, heights[std::size_t(i)]);
        return;
    }
    heights_.erase(heights_.begin() + from, heights_.begin() + from + count);
    heights_.insert(heights_.begin() + from, heights.begin(), heights.end());
    build();
}

}  // namespace pennwick
