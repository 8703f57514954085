#pragma once

#include <QtGlobal>

#include <vector>

namespace pennwick {

// The heights of a document's blocks with their running sums, so that a block's top and
// the block at a height are found in logarithmic time however long the note is.
class BlockHeights {
public:
    void reset(std::vector<double> heights);
    qsizetype size() const { return qsizetype(heights_.size()); }
    double height(qsizetype i) const { return heights_[std::size_t(i)]; }
    void set(qsizetype i, double height);
    // The sum of the heights before block i.
    double top(qsizetype i) const;
    double total() const { return top(size()); }
    // The block whose extent holds y, clamped to the first and last block; -1 when empty.
    qsizetype indexAt(double y) const;
    // Replaces `count` heights from `from` with new ones.
    void replace(qsizetype from, qsizetype count, const std::vector<double>& heights);

private:
    static std::size_t roomFor(std::size_t n);
    // Sums the tree again from block `from` on.
    void build(std::size_t from);
    std::vector<double> heights_;
    std::vector<double> tree_;  // Fenwick tree over heights_, 1-based
};

}  // namespace pennwick
