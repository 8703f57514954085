#pragma once

#include <QtGlobal>

#include <vector>

namespace pennwick {

// The heights of a document's blocks with their running sums, so that a block's top and
// the block at a height are found in logarithmic time however long the note is. The
// heights are kept in runs of a few hundred, so that a Return, which adds a block in the
// middle of a long note, moves the heights of one run rather than of the rest of the note.
class BlockHeights {
public:
    void reset(std::vector<double> heights);
    qsizetype size() const { return size_; }
    double height(qsizetype i) const;
    void set(qsizetype i, double height);
    // The sum of the heights before block i.
    double top(qsizetype i) const;
    double total() const { return top(size()); }
    // The block whose extent holds y, clamped to the first and last block; -1 when empty.
    qsizetype indexAt(double y) const;
    // Replaces `count` heights from `from` with new ones.
    void replace(qsizetype from, qsizetype count, const std::vector<double>& heights);

    // The most heights one run holds; a run that outgrows it is split in two.
    static constexpr std::size_t runLength = 512;

private:
    struct Place {
        std::size_t run = 0;
        std::size_t offset = 0;
    };
    // The run holding block i and its place in it; i == size() is the end of the last run.
    Place locate(qsizetype i) const;
    // Sums the runs' heights and counts again.
    void build();

    std::vector<std::vector<double>> runs_;
    // Fenwick trees over the runs, 1-based: their heights and their block counts.
    std::vector<double> heightTree_;
    std::vector<qsizetype> countTree_;
    qsizetype size_ = 0;
};

}  // namespace pennwick
