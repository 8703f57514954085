#include "app/views/note-view/BlockHeights.h"

#include <algorithm>
#include <bit>

namespace pennwick {

std::size_t BlockHeights::roomFor(std::size_t n)
{
    // A Return adds a block: the room to grow is taken with the note, when the window is
    // being filled anyway, not from the first keystroke that outgrows it (a fresh block of
    // this size may cost the allocator tens of milliseconds right after a big note opened).
    return n + n / 2 + 256;
}

void BlockHeights::reset(std::vector<double> heights)
{
    heights_ = std::move(heights);
    if (heights_.capacity() < roomFor(heights_.size()))
        heights_.reserve(roomFor(heights_.size()));
    build(0);
}

void BlockHeights::build(std::size_t from)
{
    const std::size_t n = heights_.size();
    if (tree_.capacity() < n + 1)
        tree_.reserve(roomFor(n + 1));
    // The nodes up to `from` sum heights before it, which stand: only the ones after are
    // summed again, with the whole nodes before that feed them.
    from = std::min(from, tree_.size() == 0 ? 0 : tree_.size() - 1);
    tree_.resize(n + 1);
    for (std::size_t i = from + 1; i <= n; ++i)
        tree_[i] = heights_[i - 1];
    for (std::size_t k = from; k > 0; k -= k & (~k + 1)) {
        const std::size_t parent = k + (k & (~k + 1));
        if (parent <= n)
            tree_[parent] += tree_[k];
    }
    for (std::size_t i = from + 1; i <= n; ++i) {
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
    build(std::size_t(from));
}

}  // namespace pennwick
