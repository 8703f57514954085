/*
 * Finds a query in a note ignoring case and works on the list of matches. `Scan` does the full
 * search and `matches` runs it in a single step, while `firstFrom` searches by itself and stops at
 * one hit. The remaining functions take a finished list and rely on its being in text order
 * without overlaps.
 */
#include "app/views/note-editor/TextFinder.h"

#include <QStringMatcher>

#include <algorithm>

namespace pennwick::TextFinder {

std::vector<text::TextRange> matches(QStringView text, QStringView query)
{
    std::vector<text::TextRange> found;
    Scan(query.toString()).step(text, text.size(), found);
    return found;
}

std::optional<text::TextRange> firstFrom(QStringView text, QStringView query, qsizetype from)
{
    if (query.isEmpty())
        return std::nullopt;
    const QStringMatcher matcher(query, Qt::CaseInsensitive);
    qsizetype at = matcher.indexIn(text, std::clamp<qsizetype>(from, 0, text.size()));
    // Wrapping round looks only at matches that start before `from`. With `from` 5 and a query of
    // 3 units, the first 7 units are searched, so the last possible start is 4.
    if (at < 0)
        at = matcher.indexIn(text.first(std::min(text.size(), from + query.size() - 1)), 0);
    return at >= 0 ? std::optional<text::TextRange>({at, query.size()}) : std::nullopt;
}

// One skip table for the whole note: a plain search ignoring case compares every unit of
// a big note with the query's first.
Scan::Scan(const QString& query) : query_(query), matcher_(query_, Qt::CaseInsensitive), done_(query.isEmpty()) {}

bool Scan::step(QStringView text, qsizetype units, std::vector<text::TextRange>& into)
{
    if (done_)
        return true;
    const qsizetype size = query_.size();
    // A match may start before the part's end and run on past it.
    const qsizetype end = std::min(text.size(), at_ + units);
    // With `at_` 0, 10 units and a query of 3, the part is 12 units long: a match at 9 fits whole,
    // one at 10 waits for the next step.
    const QStringView part = text.first(std::min(text.size(), end + size - 1));
    qsizetype found = matcher_.indexIn(part, at_);
    for (; found >= 0 && found < end; found = matcher_.indexIn(part, found + size))
        into.push_back({found, size});
    // A match at 9 of length 3 moves the next start to 12 rather than 10, so no later match
    // overlaps it. This reads the last entry of `into`, so the caller must pass the same vector,
    // and unchanged text, to each step.
    at_ = std::max(end, into.empty() ? 0 : into.back().end());
    done_ = end >= text.size();
    return done_;
}

std::optional<text::TextRange> next(const std::vector<text::TextRange>& matches, text::TextRange selection)
{
    if (matches.empty())
        return std::nullopt;
    // When the selection is itself a match, its end is past that match's start, so the search
    // moves on to the following one.
    const auto after = std::find_if(matches.begin(), matches.end(),
                                    [&](const text::TextRange& m) { return m.location >= selection.end(); });
    return after != matches.end() ? *after : matches.front();
}

std::optional<text::TextRange> previous(const std::vector<text::TextRange>& matches, text::TextRange selection)
{
    if (matches.empty())
        return std::nullopt;
    const auto before = std::find_if(matches.rbegin(), matches.rend(),
                                     [&](const text::TextRange& m) { return m.end() <= selection.location; });
    return before != matches.rend() ? *before : matches.back();
}

std::optional<std::size_t> indexOf(const std::vector<text::TextRange>& matches, text::TextRange selection)
{
    const auto it = std::find(matches.begin(), matches.end(), selection);
    if (it == matches.end())
        return std::nullopt;
    return std::size_t(it - matches.begin());
}

std::optional<Replacement> replaceAll(QStringView text, const std::vector<text::TextRange>& matches,
                                      const QString& with)
{
    if (matches.empty())
        return std::nullopt;
    // In "a cat, a cat!" with matches at 2 and 9, the range is 2 to 12. Replacing with "dog"
    // builds "dog, a dog"; the text outside the range is not copied.
    const qsizetype from = matches.front().location;
    Replacement out {{from, matches.back().end() - from}, {}};
    qsizetype at = from;
    for (const text::TextRange& m : matches) {
        out.text += text.mid(at, m.location - at);
        out.text += with;
        at = m.end();
    }
    return out;
}

}  // namespace pennwick::TextFinder
