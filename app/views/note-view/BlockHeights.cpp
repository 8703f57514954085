#include "app/views/note-view/BlockHeights.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <numeric>

namespace pennwick {

namespace {

std::size_t lowestBit(std::size_t k) { return k & (~k + 1); }

double sumOf(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last)
{
    return std::accumulate(first, last, 0.0);
}

}  // namespace

void BlockHeights::reset(std::vector<double> heights)
{
    size_ = qsizetype(heights.size());
    runs_.clear();
    waiting_.clear();
    waitingTotals_.clear();
    waitingRuns_ = 0;
    fill_ = nullptr;
    // Runs start half full, so that many Returns go by before one is split.
    const std::size_t length = runLength / 2;
    runs_.reserve(heights.size() / length + 1);
    for (std::size_t at = 0; at < heights.size(); at += length) {
        const auto first = heights.begin() + std::ptrdiff_t(at);
        // Each run grows when a Return first reaches it: a long note's thousands of runs
        // are not given room at once, which the window would wait for as its memory is touched.
        runs_.emplace_back(first, first + std::ptrdiff_t(std::min(length, heights.size() - at)));
    }
    build();
}

void BlockHeights::reset(qsizetype size, std::vector<double> runTotals, Fill fill)
{
    const std::size_t length = runLength / 2;
    const auto n = std::size_t(size);
    if (!fill || runTotals.size() != (n + length - 1) / length) {
        // Totals that do not fit the size: every height is asked for now.
        std::vector<double> heights(n);
        if (fill && n > 0)
            fill(0, size, heights.data());
        reset(std::move(heights));
        return;
    }
    size_ = size;
    runs_.assign(runTotals.size(), {});
    waiting_.assign(runTotals.size(), length);
    if (!waiting_.empty())
        waiting_.back() = n - (runTotals.size() - 1) * length;
    waitingRuns_ = waiting_.size();
    waitingTotals_ = std::move(runTotals);
    fill_ = std::move(fill);
    build();
}

void BlockHeights::fillRun(std::size_t k) const
{
    if (waiting_.empty() || waiting_[k] == 0)
        return;
    // The run's first block: the blocks of the runs before it.
    qsizetype first = 0;
    for (std::size_t i = k; i > 0; i -= lowestBit(i))
        first += countTree_[i];
    std::vector<double>& run = runs_[k];
    run.resize(waiting_[k]);
    fill_(first, qsizetype(run.size()), run.data());
    waiting_[k] = 0;
    // Heights that differ from the total they were summed to keep every sum right.
    const double diff = sumOf(run.begin(), run.end()) - waitingTotals_[k];
    if (diff != 0)
        for (std::size_t i = k + 1; i < heightTree_.size(); i += lowestBit(i))
            heightTree_[i] += diff;
    if (--waitingRuns_ == 0) {
        auto* self = const_cast<BlockHeights*>(this);
        waiting_.clear();
        self->waitingTotals_.clear();
        self->fill_ = nullptr;
    }
}

void BlockHeights::fillAll() const
{
    for (std::size_t k = 0; !waiting_.empty() && k < runs_.size(); ++k)
        fillRun(k);
}

void BlockHeights::build()
{
    const std::size_t n = runs_.size();
    heightTree_.assign(n + 1, 0);
    countTree_.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        const bool waits = !waiting_.empty() && waiting_[i - 1] > 0;
        heightTree_[i] += waits ? waitingTotals_[i - 1] : sumOf(runs_[i - 1].begin(), runs_[i - 1].end());
        countTree_[i] += qsizetype(runSize(i - 1));
        const std::size_t parent = i + lowestBit(i);
        if (parent <= n) {
            heightTree_[parent] += heightTree_[i];
            countTree_[parent] += countTree_[i];
        }
    }
}

BlockHeights::Place BlockHeights::locate(qsizetype i) const
{
    const std::size_t n = runs_.size();
    if (n == 0)
        return {};
    // Descend the counts for the runs that end at or before block i.
    std::size_t run = 0;
    qsizetype rest = i;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (run + step <= n && countTree_[run + step] <= rest) {
            run += step;
            rest -= countTree_[run];
        }
    }
    if (run == n)
        return {n - 1, runSize(n - 1) + std::size_t(rest)};
    return {run, std::size_t(rest)};
}

double BlockHeights::height(qsizetype i) const
{
    const Place p = locate(i);
    fillRun(p.run);
    return runs_[p.run][p.offset];
}

void BlockHeights::set(qsizetype i, double height)
{
    const Place p = locate(i);
    fillRun(p.run);
    double& old = runs_[p.run][p.offset];
    const double diff = height - old;
    if (diff == 0)
        return;
    old = height;
    for (std::size_t k = p.run + 1; k < heightTree_.size(); k += lowestBit(k))
        heightTree_[k] += diff;
}

double BlockHeights::top(qsizetype i) const
{
    if (i <= 0 || runs_.empty())
        return 0;
    // The whole, as the document's size asks for it: the runs' sums, none of them filled in.
    const Place p = i >= size_ ? Place {runs_.size(), 0} : locate(i);
    double sum = 0;
    for (std::size_t k = p.run; k > 0; k -= lowestBit(k))
        sum += heightTree_[k];
    if (p.offset == 0)
        return sum;
    fillRun(p.run);
    const std::vector<double>& run = runs_[p.run];
    return sum + sumOf(run.begin(), run.begin() + std::ptrdiff_t(std::min(p.offset, run.size())));
}

qsizetype BlockHeights::indexAt(double y) const
{
    const std::size_t n = runs_.size();
    if (size_ == 0)
        return -1;
    // Descend the runs for the last whose end is at most y, then walk the next one.
    std::size_t run = 0;
    qsizetype before = 0;
    double rest = y;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (run + step <= n && heightTree_[run + step] <= rest) {
            run += step;
            rest -= heightTree_[run];
            before += countTree_[run];
        }
    }
    if (run < n) {
        fillRun(run);
        for (const double h : runs_[run]) {
            if (h > rest)
                break;
            rest -= h;
            ++before;
        }
    }
    return std::min(before, size_ - 1);
}

void BlockHeights::replace(qsizetype from, qsizetype count, const std::vector<double>& heights)
{
    if (qsizetype(heights.size()) == count) {
        for (qsizetype i = 0; i < count; ++i)
            set(from + i, heights[std::size_t(i)]);
        return;
    }
    const Place p = locate(from);
    if (!runs_.empty())
        fillRun(p.run);
    if (runs_.empty() || p.offset + std::size_t(count) > runs_[p.run].size()) {
        // Across runs, as a long paste or deletion is: its cost is the note's anyway.
        fillAll();
        std::vector<double> all;
        all.reserve(std::size_t(size_ - count) + heights.size());
        for (const std::vector<double>& run : runs_)
            all.insert(all.end(), run.begin(), run.end());
        all.erase(all.begin() + from, all.begin() + from + count);
        all.insert(all.begin() + from, heights.begin(), heights.end());
        reset(std::move(all));
        return;
    }
    std::vector<double>& run = runs_[p.run];
    const auto first = run.begin() + std::ptrdiff_t(p.offset);
    const double diff = sumOf(heights.begin(), heights.end()) - sumOf(first, first + count);
    run.erase(first, first + count);
    run.insert(run.begin() + std::ptrdiff_t(p.offset), heights.begin(), heights.end());
    size_ += qsizetype(heights.size()) - count;
    if (run.empty() || run.size() > runLength) {
        if (run.empty()) {
            runs_.erase(runs_.begin() + std::ptrdiff_t(p.run));
            if (!waiting_.empty()) {
                waiting_.erase(waiting_.begin() + std::ptrdiff_t(p.run));
                waitingTotals_.erase(waitingTotals_.begin() + std::ptrdiff_t(p.run));
            }
        } else {
            // Split into half-full runs, however many a paste made.
            std::vector<double> whole = std::move(run);
            std::vector<std::vector<double>> pieces;
            const std::size_t length = runLength / 2;
            for (std::size_t at = 0; at < whole.size(); at += length) {
                const auto start = whole.begin() + std::ptrdiff_t(at);
                pieces.emplace_back(start, start + std::ptrdiff_t(std::min(length, whole.size() - at)));
                pieces.back().reserve(runLength + 1);
            }
            runs_.erase(runs_.begin() + std::ptrdiff_t(p.run));
            runs_.insert(runs_.begin() + std::ptrdiff_t(p.run), std::make_move_iterator(pieces.begin()),
                         std::make_move_iterator(pieces.end()));
            if (!waiting_.empty()) {
                // The pieces have their heights; the runs around them keep waiting.
                waiting_.insert(waiting_.begin() + std::ptrdiff_t(p.run) + 1, pieces.size() - 1, 0);
                waitingTotals_.insert(waitingTotals_.begin() + std::ptrdiff_t(p.run) + 1, pieces.size() - 1, 0.0);
            }
        }
        build();
        return;
    }
    const qsizetype grown = qsizetype(heights.size()) - count;
    for (std::size_t k = p.run + 1; k < heightTree_.size(); k += lowestBit(k)) {
        heightTree_[k] += diff;
        countTree_[k] += grown;
    }
}

}  // namespace pennwick
