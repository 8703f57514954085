#pragma once

#include <QtGlobal>

#include <algorithm>
#include <span>
#include <vector>

namespace pennwick {

// An ascending list of items keyed by a text location (`T::start`), kept as a gap
// buffer: the items after the gap store their start less a common shift, so an edit
// replaces a few items near the gap and moves every later item in constant time.
// Typing stays near one place, so the gap rarely travels far.
template <typename T>
class StartList {
public:
    StartList() = default;
    // The gap starts out with room for about a quarter more items: the one copy of them
    // all that growing takes (each page of it touched afresh) is paid here, with the rest
    // of building the list, rather than by the first edit that adds many, a paste.
    explicit StartList(std::vector<T> items) : items_(std::move(items)), gapStart_(size_())
    {
        items_.resize(items_.size() + std::size_t(std::max<qsizetype>(minimumRoom, size_() / 4)));
        gapEnd_ = size_();
    }

    qsizetype size() const { return size_() - (gapEnd_ - gapStart_); }
    bool empty() const { return size() == 0; }

    T operator[](qsizetype i) const
    {
        if (i < gapStart_)
            return items_[std::size_t(i)];
        T t = items_[std::size_t(i + gapEnd_ - gapStart_)];
        t.start += shift_;
        return t;
    }
    qsizetype startAt(qsizetype i) const
    {
        return i < gapStart_ ? items_[std::size_t(i)].start : items_[std::size_t(i + gapEnd_ - gapStart_)].start + shift_;
    }
    // Mutable access to an item's other fields; its start must not change.
    T& payloadAt(qsizetype i) { return items_[std::size_t(i < gapStart_ ? i : i + gapEnd_ - gapStart_)]; }

    // Index of the first item whose start is at least `location`.
    qsizetype lowerBound(qsizetype location) const
    {
        qsizetype lo = 0, hi = size();
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (startAt(mid) < location)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // Replaces items [from, to) by `with` (whole-text starts) and adds `delta` to the
    // start of every item after them.
    void replace(qsizetype from, qsizetype to, std::span<const T> with, qsizetype delta)
    {
        moveGapTo(to);
        gapStart_ = from;
        shift_ += delta;
        const auto need = qsizetype(with.size());
        if (gapEnd_ - gapStart_ < need)
            grow(need);
        std::copy(with.begin(), with.end(), items_.begin() + gapStart_);
        gapStart_ += need;
    }

    // How many items the list takes before it must grow.
    qsizetype room() const { return gapEnd_ - gapStart_; }

    std::vector<T> toVector() const
    {
        std::vector<T> out;
        out.reserve(std::size_t(size()));
        for (qsizetype i = 0; i < size(); ++i)
            out.push_back((*this)[i]);
        return out;
    }

    friend bool operator==(const StartList& a, const StartList& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

private:
    static constexpr qsizetype minimumRoom = 64;

    qsizetype size_() const { return qsizetype(items_.size()); }

    void moveGapTo(qsizetype k)
    {
        while (gapStart_ > k) {
            T& t = items_[std::size_t(--gapEnd_)];
            t = items_[std::size_t(--gapStart_)];
            t.start -= shift_;
        }
        while (gapStart_ < k) {
            T& t = items_[std::size_t(gapStart_++)];
            t = items_[std::size_t(gapEnd_++)];
            t.start += shift_;
        }
        if (gapEnd_ == size_())
            shift_ = 0;
    }

    void grow(qsizetype need)
    {
        const qsizetype tail = size_() - gapEnd_;
        const qsizetype capacity = std::max<qsizetype>(2 * size_(), gapStart_ + need + tail + 16);
        std::vector<T> grown(static_cast<std::size_t>(capacity));
        std::copy(items_.begin(), items_.begin() + gapStart_, grown.begin());
        std::copy(items_.begin() + gapEnd_, items_.end(), grown.end() - tail);
        items_ = std::move(grown);
        gapEnd_ = capacity - tail;
    }

    std::vector<T> items_;
    qsizetype gapStart_ = 0;
    qsizetype gapEnd_ = 0;
    qsizetype shift_ = 0;  // added to the stored start of every item after the gap
};

}  // namespace pennwick
