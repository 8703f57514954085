/*
 * Builds, slices, joins and compares text whose attributes lie in runs beside the characters.
 * Positions are UTF-16 units, and each run's end is the next one's start. Both append overloads
 * keep the runs in normal form by dropping empty stretches and merging equal neighbours, and
 * comparison relies on that form, going run by run.
 */
#include "core/markdown/AttributedText.h"

#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {

namespace {

// Two missing addresses are equal; a missing one never equals a present one, not even an empty
// one.
bool equalAddresses(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.has_value() == b.has_value() && (!a || text::equal(*a, *b));
}

}  // namespace

bool operator==(const InlineAttributes& a, const InlineAttributes& b)
{
    return a.intents == b.intents && equalAddresses(a.link, b.link) && equalAddresses(a.image, b.image);
}

AttributedText::AttributedText(QString plain) : AttributedText(std::move(plain), {}) {}

AttributedText::AttributedText(QString characters, InlineAttributes attributes) : string_(std::move(characters))
{
    if (!string_.isEmpty())
        runs_.push_back({0, string_.size(), std::move(attributes)});
}

AttributedText AttributedText::compacted() const
{
    AttributedText copy;
    if (string_.isEmpty())
        return copy;
    // Built from the characters, since a plain copy of the QString would share the buffer together
    // with its spare room.
    copy.string_ = QString(string_.constData(), string_.size());
    copy.runs_.assign(runs_.begin(), runs_.end());
    return copy;
}

std::size_t AttributedText::runIndexAt(qsizetype position) const
{
    if (runs_.empty())
        return 0;
    // The first run that ends after `position`: with runs [0, 5) and [5, 9), position 5 gives the
    // second. A position at or past the end gives the last run.
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), position,
                                     [](qsizetype p, const Run& r) { return p < r.end; });
    return static_cast<std::size_t>(std::min(it - runs_.begin(), std::ptrdiff_t(runs_.size()) - 1));
}

AttributedText AttributedText::sliced(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, length());
    to = std::clamp<qsizetype>(to, from, length());
    AttributedText result;
    if (from == to)
        return result;
    result.string_ = string_.sliced(from, to - from);
    for (std::size_t i = runIndexAt(from); i < runs_.size() && runs_[i].start < to; ++i) {
        const Run& r = runs_[i];
        // Shifted to the slice's own start: [3, 7) of runs [0, 5) and [5, 9) gives [0, 2) and [2,
        // 4).
        result.runs_.push_back({std::max(r.start, from) - from, std::min(r.end, to) - from, r.attributes});
    }
    return result;
}

void AttributedText::append(QStringView characters, const InlineAttributes& attributes)
{
    if (characters.isEmpty())
        return;
    const qsizetype start = string_.size();
    string_.append(characters);
    if (!runs_.empty() && runs_.back().attributes == attributes)
        runs_.back().end = string_.size();
    else
        runs_.push_back({start, string_.size(), attributes});
}

void AttributedText::append(const AttributedText& other)
{
    for (const Run& r : other.runs_)
        append(QStringView(other.string_).sliced(r.start, r.length()), r.attributes);
}

bool operator==(const AttributedText& a, const AttributedText& b)
{
    // Run positions are not compared, because equivalent characters may differ in length.
    if (a.runs_.size() != b.runs_.size())
        return false;
    for (std::size_t i = 0; i < a.runs_.size(); ++i) {
        const AttributedText::Run& ra = a.runs_[i];
        const AttributedText::Run& rb = b.runs_[i];
        if (!(ra.attributes == rb.attributes) ||
            !text::equal(QStringView(a.string_).sliced(ra.start, ra.length()),
                         QStringView(b.string_).sliced(rb.start, rb.length())))
            return false;
    }
    return true;
}

}  // namespace pennwick
