#include "app/views/note-editor/TextFinder.h"

#include <QStringMatcher>

#include <algorithm>

namespace pennwick::TextFinder {

std::vector<text::TextRange> matches(QStringView text, QStringView query)
{
    std::vector<text::TextRange> found;
    if (query.isEmpty())
        return found;
    // One skip table for the whole note: a plain search ignoring case compares every unit
    // of a big note with the query's first.
    const QStringMatcher matcher(query, Qt::CaseInsensitive);
    for (qsizetype at = matcher.indexIn(text, 0); at >= 0; at = matcher.indexIn(text, at + query.size()))
        found.push_back({at, query.size()});
    return found;
}

std::optional<text::TextRange> next(const std::vector<text::TextRange>& matches, text::TextRange selection)
{
    if (matches.empty())
        return std::nullopt;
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
