#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

namespace pennwick {

// The heights of a document's blocks with their running sums, so that a block's top and
// the block at a height are found in logarithmic time however long the note is. The
// heights are kept in runs of a few hundred, so that a Return, which adds a block in the
// middle of a long note, moves the heights of one run rather than of the rest of the note.
class BlockHeights {
public:
    // Writes the heights of `count` blocks from block `first` to `out`.
    using Fill = std::function<void(qsizetype first, qsizetype count, double* out)>;

    void reset(std::vector<double> heights);
    // The heights known at first only as the totals of runs of `runLength / 2` blocks (the
    // last one of what is left): a run's own heights are asked of `fill` when first needed,
    // so that a long note gets its heights without one stored per block, most of which
    // are never looked at. `fill` must give the heights the totals were summed from.
    void reset(qsizetype size, std::vector<double> runTotals, Fill fill);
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
    // The blocks of run k, whether its heights are filled in yet or not.
    std::size_t runSize(std::size_t k) const
    {
        return waiting_.empty() || waiting_[k] == 0 ? runs_[k].size() : waiting_[k];
    }
    // Gives run k its own heights when it has only its total yet.
    void fillRun(std::size_t k) const;
    void fillAll() const;

    // A run whose heights are not filled in yet is empty here, its count in waiting_ and
    // its total in waitingTotals_; both are empty once there is no such run.
    mutable std::vector<std::vector<double>> runs_;
    mutable std::vector<std::size_t> waiting_;
    mutable std::size_t waitingRuns_ = 0;
    std::vector<double> waitingTotals_;
    Fill fill_;
    // Fenwick trees over the runs, 1-based: their heights and their block counts.
    mutable std::vector<double> heightTree_;
    std::vector<qsizetype> countTree_;
    qsizetype size_ = 0;
};

}  // namespace pennwick
