/*
 * Finds the code fence lines of a text and keeps, for each, the fence that is open after it, so
 * that the state at a position is read from the entry before it. A full build scans once from the
 * header's end and runs the states through `nextOpen`. An edit re-reads only the paragraphs around
 * it, splices the new entries in, then carries the state down the later entries until old and new
 * agree. Old states must be looked up before the splice, and old positions after the edit differ
 * from new ones by `delta`.
 */
#include "core/markdown/CodeFence.h"

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

bool isFenceCharacter(char16_t c) { return c == u'`' || c == u'~'; }
bool isFenceLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// Where the fence states of two maps differ; positions are in the new text.
struct Span {
    qsizetype start;
    qsizetype end;
    // A start at or past the end stands for no difference, which lets callers begin with an empty
    // or reversed span and widen it.
    std::optional<text::TextRange> range() const
    {
        return start < end ? std::optional(text::TextRange{start, end - start}) : std::nullopt;
    }
};

// Where a header that ended at `end` before an edit ends after it: an end inside the
// replaced text moves to the end of the replacement.
qsizetype mappedHeaderEnd(qsizetype end, text::TextRange edited, qsizetype delta)
{
    // With `edited` {2, 4} and `delta` 1, the old text from 2 to 5 was replaced. A header end of
    // 10 becomes 11, one of 4 lay inside the replaced text and becomes 6, and one of 2 stays.
    if (edited.location >= end)
        return end;
    return end >= edited.end() - delta ? end + delta : edited.end();
}

}  // namespace

std::optional<CodeFence::Line> CodeFence::Line::parse(QStringView line)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    // The loop stops after three spaces, so a fourth is met by the fence character test and the
    // line is refused.
    while (i < n && i < 3 && line[i] == u' ')
        ++i;
    if (i == n || !isFenceCharacter(line[i].unicode()))
        return std::nullopt;
    const char16_t c = line[i].unicode();
    const qsizetype run = i;
    while (i < n && line[i] == c)
        ++i;
    if (i - run < 3)
        return std::nullopt;
    Line result{{c, i - run}, run, false};
    for (; i < n; ++i) {
        const char16_t u = line[i].unicode();
        if (u == u' ' || u == u'\t')
            continue;
        // A backtick after a backtick run makes the line ordinary text, as in "```a```", which is
        // inline code. A tilde fence may have either character in its info.
        if (c == u'`' && u == u'`')
            return std::nullopt;
        result.hasInfo = true;
    }
    return result;
}

std::optional<FenceMapEntry> CodeFence::line(QStringView text, qsizetype start, qsizetype end)
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    if (end - start < 3)
        return std::nullopt;
    // Only a line with a fence character among its first four units is read whole.
    const QStringView head = text.sliced(start, std::min<qsizetype>(end - start, 4));
    if (std::none_of(head.begin(), head.end(), [](QChar c) { return isFenceCharacter(c.unicode()); }))
        return std::nullopt;
    if (const std::optional<Line> l = Line::parse(text.sliced(start, end - start)))
        return FenceMapEntry{start, *l};
    return std::nullopt;
}

std::vector<FenceMapEntry> CodeFence::lines(QStringView text, qsizetype location, qsizetype length)
{
    std::vector<FenceMapEntry> found;
    location = std::clamp<qsizetype>(location, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(location + length, location, text.size());
    const char16_t* units = text.utf16();
    qsizetype lineStart = location;
    for (qsizetype i = location; i < end; ++i) {
        if (!isFenceLineEnd(units[i]))
            continue;
        if (auto e = line(text, lineStart, i))
            found.push_back(*e);
        lineStart = i + 1;
    }
    // The last line may lack a line end and is read here. When the stretch ends with a line end,
    // `lineStart` equals `end` and nothing is left.
    if (lineStart < end)
        if (auto e = line(text, lineStart, end))
            found.push_back(*e);
    return found;
}

std::vector<std::optional<CodeFence>> FenceMap::openFences(const std::vector<Entry>& entries)
{
    std::vector<std::optional<CodeFence>> open;
    open.reserve(entries.size());
    std::optional<CodeFence> current;
    for (const Entry& e : entries) {
        current = nextOpen(current, e.line);
        open.push_back(current);
    }
    return open;
}

std::optional<CodeFence> FenceMap::nextOpen(const std::optional<CodeFence>& open, const CodeFence::Line& line)
{
    if (!open)
        return line.fence;
    // Closing takes the same character, a run at least as long and no info. With "```" open,
    // "````" closes it, while "~~~" and "```cpp" are content and leave it open.
    if (line.fence.character == open->character && line.fence.length >= open->length && !line.hasInfo)
        return std::nullopt;
    return open;
}

FenceMap::FenceMap(QStringView text, std::optional<text::TextRange> frontMatter)
    : FenceMap(from(text, frontMatter ? frontMatter->end() : 0))
{
}

FenceMap FenceMap::from(QStringView text, qsizetype headerEnd)
{
    FenceMap map;
    map.headerEnd_ = std::clamp<qsizetype>(headerEnd, 0, text.size());
    map.slots_ = StartList<Slot>(slotsFor(CodeFence::lines(text, map.headerEnd_, text.size() - map.headerEnd_), {}));
    return map;
}

std::vector<FenceMap::Slot> FenceMap::slotsFor(const std::vector<Entry>& entries, std::optional<CodeFence> open)
{
    std::vector<Slot> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        open = nextOpen(open, e.line);
        out.push_back({e.start, e.line, open});
    }
    return out;
}

std::optional<CodeFence> FenceMap::fence(qsizetype location) const
{
    // An entry starting exactly at `location` is not counted, so a fence line gets the state that
    // holds before it takes effect.
    return openBefore(slots_.lowerBound(location));
}

std::vector<FenceMap::Entry> FenceMap::entries() const
{
    std::vector<Entry> out;
    out.reserve(std::size_t(size()));
    for (qsizetype k = 0; k < size(); ++k)
        out.push_back(entry(k));
    return out;
}

std::vector<std::optional<CodeFence>> FenceMap::open() const
{
    std::vector<std::optional<CodeFence>> out;
    out.reserve(std::size_t(size()));
    for (qsizetype k = 0; k < size(); ++k)
        out.push_back(openAfter(k));
    return out;
}

std::optional<text::TextRange> FenceMap::update(QStringView text, text::TextRange edited, qsizetype delta)
{
    return apply(text, edited, delta, std::nullopt);
}

std::optional<text::TextRange> FenceMap::update(QStringView text, text::TextRange edited, qsizetype delta,
                                                qsizetype headerEnd)
{
    const qsizetype length = text.size();
    // An edit report that doesn't fit the text can't be mapped to old positions, so the map is
    // rebuilt and the whole text is reported as changed.
    if (!isConsistentEdit(length, edited, delta)) {
        *this = from(text, headerEnd);
        return length > 0 ? std::optional(text::TextRange{0, length}) : std::nullopt;
    }
    // Everything from the text's start to past the edit and both ends of the header counts
    // as replaced, with the same change in length: the fence lines in it are read again.
    const qsizetype mappedEnd = mappedHeaderEnd(headerEnd_, edited, delta);
    const qsizetype reach = std::clamp<qsizetype>(std::max({edited.end(), headerEnd, mappedEnd}), 0, length);
    const text::TextRange widened{0, reach};
    // The lines of that stretch outside the edited paragraphs, whose fence state is told
    // apart here: the fences' own update tells only of the text after the stretch.
    const text::TextRange p = text::paragraphRange(text, edited);
    const qsizetype stretchEnd = text::paragraphRange(text, {0, std::min(length, reach + 1)}).end();
    std::vector<std::pair<qsizetype, std::optional<CodeFence>>> lines;
    for (qsizetype at = 0; at < stretchEnd && at < length;) {
        // The edited paragraphs are skipped, as the caller already knows of them. The length test
        // keeps an empty paragraph from holding `at` in place forever.
        if (at == p.location && p.length > 0) {
            at = p.end();
            continue;
        }
        // Old states are gathered before `apply` overwrites the entries; a line after the edit is
        // looked up at its old position.
        lines.emplace_back(at, fence(at < edited.location ? at : at - delta));
        at = text::paragraphEnd(text, at);
    }
    std::optional<text::TextRange> changed = apply(text, widened, delta, headerEnd);
    Span inside{length, 0};
    for (const auto& [at, was] : lines)
        if (fence(at) != was) {
            inside.start = std::min(inside.start, at);
            inside.end = std::max(inside.end, text::paragraphEnd(text, at));
        }
    // Both differences are joined into one range, which may also cover unchanged lines between
    // them.
    if (inside.start < inside.end) {
        if (changed)
            inside = {std::min(inside.start, changed->location), std::max(inside.end, changed->end())};
        changed = inside.range();
    }
    return changed;
}

std::optional<text::TextRange> FenceMap::apply(QStringView text, text::TextRange edited, qsizetype delta,
                                               std::optional<qsizetype> headerEnd)
{
    const qsizetype length = text.size();
    if (!isConsistentEdit(length, edited, delta)) {
        *this = from(text, headerEnd.value_or(headerEnd_));
        return length > 0 ? std::optional(text::TextRange{0, length}) : std::nullopt;
    }
    // This must be set before the scan below, which drops fence lines that start before the
    // header's end.
    headerEnd_ = headerEnd ? std::clamp<qsizetype>(*headerEnd, 0, length) : mappedHeaderEnd(headerEnd_, edited, delta);

    // One unit past the edit is included so that a line the edit has newly begun is read too.
    // Splitting "a```" with a line feed at 1 gives `edited` {1, 1}; its own paragraph ends at 2,
    // and the extra unit brings in the "```" line that now starts there.
    const text::TextRange f = text::paragraphRange(
        text, {edited.location, std::min(length - edited.location, edited.length + 1)});
    const qsizetype fEnd = f.end();
    const qsizetype gEnd = text::paragraphRange(text, edited).end();
    // This and `oldBeforeTail` describe the map before the edit, so both must be read before
    // `replace` changes the entries.
    const std::optional<CodeFence> before = fence(gEnd - delta);

    const qsizetype from = slots_.lowerBound(f.location);
    const qsizetype to = slots_.lowerBound(fEnd - delta);
    const std::optional<CodeFence> oldBeforeTail = openBefore(to);
    std::vector<Entry> scanned = CodeFence::lines(text, f.location, f.length);
    std::erase_if(scanned, [&](const Entry& e) { return e.start < headerEnd_; });
    const std::vector<Slot> fresh = slotsFor(scanned, openBefore(from));
    slots_.replace(from, to, fresh, delta);

    // The tail keeps its entries; their open states change until old and new agree.
    const qsizetype tail = from + qsizetype(fresh.size());
    std::optional<CodeFence> oldState = oldBeforeTail;
    std::optional<CodeFence> newState = openBefore(tail);
    qsizetype k = tail;
    // The next state depends only on the current state and the line, so once old and new agree,
    // the rest of the tail is already right. If "```" at the top becomes "````" and the next fence
    // line is "````", that line closes both and the loop ends after one entry.
    for (; k < size() && oldState != newState; ++k) {
        Slot& slot = slots_.payloadAt(k);
        // The old state is taken from the slot before the new one overwrites it.
        oldState = slot.open;
        newState = nextOpen(newState, slot.line);
        slot.open = newState;
    }

    Span changed{fEnd, fEnd};
    // The extra paragraph after the edited ones was re-read but is not part of the edit, so a
    // change of its state has to be reported here.
    if (gEnd < fEnd && fence(gEnd) != before)
        changed.start = gEnd;
    // States that still differ after the last entry affect the text to its end. Otherwise the last
    // entry walked is the last line that can differ.
    if (oldState != newState)
        changed.end = length;
    else if (k > tail)
        changed.end = text::paragraphEnd(text, slots_.startAt(k - 1));
    return changed.range();
}

std::optional<text::TextRange> FenceMap::changedRange(const FenceMap& old, const FenceMap& now, QStringView text,
                                                      text::TextRange edited, qsizetype delta)
{
    const qsizetype length = text.size();
    const qsizetype oldEditEnd = edited.end() - delta;
    // The text's start and the edit's location are compared too: fence lines inside the
    // replaced text leave no position of their own, yet change the old states after them.
    std::vector<qsizetype> positions{0, edited.location};
    positions.reserve(std::size_t(old.size() + now.size() + 2));
    for (qsizetype k = 0; k < now.size(); ++k)
        positions.push_back(now.slots_.startAt(k));
    for (qsizetype k = 0; k < old.size(); ++k) {
        const qsizetype s = old.slots_.startAt(k);
        if (s <= edited.location)
            positions.push_back(s);
        else if (s >= oldEditEnd)
            positions.push_back(s + delta);
    }
    // Between two neighbouring positions neither map changes state, so one probe per stretch is
    // enough. Sorting and removing duplicates makes each pair of neighbours one stretch.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    std::optional<qsizetype> first;
    qsizetype lastEnd = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const qsizetype p = positions[i];
        const qsizetype q = i + 1 < positions.size() ? positions[i + 1] : length;
        if (p >= q)
            continue;
        qsizetype newProbe = q, oldProbe = q;
        // A stretch that ends inside the replacement has no old counterpart at its end. It is
        // skipped if it also starts inside; otherwise it is probed just after its start, where old
        // and new positions still coincide.
        if (q > edited.location && q < edited.end()) {
            if (p >= edited.location)
                continue;
            newProbe = oldProbe = p + 1;
        } else if (q >= edited.end() && q > edited.location) {
            oldProbe = q - delta;
        }
        if (now.fence(newProbe) == old.fence(oldProbe))
            continue;
        if (!first)
            first = p;
        // The state at `q` also applies to the line starting there, so that line belongs to the
        // range.
        lastEnd = q >= length ? length : text::paragraphEnd(text, q);
    }
    if (!first)
        return std::nullopt;
    return Span{*first, lastEnd}.range();
}

}  // namespace pennwick
