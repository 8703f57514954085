#include "app/views/note-view/StyledSpans.h"

#include <algorithm>

namespace pennwick {

namespace {

using Span = StyledSpans::Span;

// The first stretch that ends at or after `at`: the first one that `at` can touch.
std::vector<Span>::iterator firstReaching(std::vector<Span>& spans, qsizetype at)
{
    return std::lower_bound(spans.begin(), spans.end(), at, [](const Span& s, qsizetype x) { return s.to < x; });
}

}  // namespace

void StyledSpans::add(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    // Blocks are styled mostly one after the other, so the new one usually lengthens the last.
    if (!spans_.empty() && spans_.back().from <= from && spans_.back().to >= from) {
        spans_.back().to = std::max(spans_.back().to, to);
        return;
    }
    auto first = firstReaching(spans_, from);
    auto last = first;
    Span merged{from, to};
    while (last != spans_.end() && last->from <= to) {
        merged.from = std::min(merged.from, last->from);
        merged.to = std::max(merged.to, last->to);
        ++last;
    }
    if (first == last) {
        spans_.insert(first, merged);
        return;
    }
    *first = merged;
    spans_.erase(first + 1, last);
}

void StyledSpans::remove(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    auto it = std::upper_bound(spans_.begin(), spans_.end(), from, [](qsizetype x, const Span& s) { return x < s.to; });
    while (it != spans_.end() && it->from < to) {
        if (it->from < from && it->to > to) {
            // Taken out of the middle: the stretch splits in two.
            const Span after{to, it->to};
            it->to = from;
            spans_.insert(it + 1, after);
            return;
        }
        if (it->from < from) {
            it->to = from;
            ++it;
        } else if (it->to > to) {
            it->from = to;
            return;
        } else {
            it = spans_.erase(it);
        }
    }
}

void StyledSpans::edited(qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype oldEnd = position + removed;
    const qsizetype delta = added - removed;
    // Stretches wholly before the edit stay; one it touches grows over all of its text;
    // the rest move with the text after it.
    auto it = std::lower_bound(spans_.begin(), spans_.end(), position,
                               [](const Span& s, qsizetype x) { return s.to < x; });
    if (it == spans_.end())
        return;
    auto touched = it;
    Span grown{position, oldEnd + delta};
    bool touches = false;
    while (it != spans_.end() && it->from <= oldEnd) {
        grown.from = std::min(grown.from, it->from);
        grown.to = std::max(grown.to, it->to + delta);
        touches = true;
        ++it;
    }
    for (auto after = it; after != spans_.end(); ++after) {
        after->from += delta;
        after->to += delta;
    }
    if (!touches)
        return;
    *touched = grown;
    spans_.erase(touched + 1, it);
    // The grown stretch may now reach the one after it.
    if (touched + 1 != spans_.end() && (touched + 1)->from <= touched->to) {
        touched->to = std::max(touched->to, (touched + 1)->to);
        spans_.erase(touched + 1);
    }
}

}  // namespace pennwick
