/*
 * Finds a query's text in a reading column and steps through the hits. The search goes part by
 * part, so a match lies within one part and the list comes out in reading order, which the
 * stepping and the lookup count on. They keep no state: the column's selection tells where the
 * reader is, and going to a match selects it, so the next step starts from there.
 */
#include "app/views/note-reader/ColumnFind.h"

#include <QAbstractTextDocumentLayout>
#include <QStringMatcher>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace pennwick::ColumnFind {

std::vector<ReaderColumn::Span> matches(const ReaderColumn& column, QStringView query)
{
    std::vector<ReaderColumn::Span> found;
    if (query.isEmpty())
        return found;
    // A part's raw text has a unit for every position of its document, its paragraphs
    // ending in U+2029.
    QString wanted = query.toString();
    // A query with a line break can then match across two paragraphs of a part.
    wanted.replace(u'\n', QChar::ParagraphSeparator);
    const QStringMatcher matcher(wanted, Qt::CaseInsensitive);
    for (std::size_t part = 0; part < column.placedParts(); ++part) {
        // Without the break after the last paragraph, which no cursor goes beyond.
        const QString text = column.part(part).document->toRawText().chopped(1);
        // Matches don't overlap, as each search starts where the last match ended: "aa" in "aaaa"
        // gives 0–2 and 2–4.
        for (qsizetype at = matcher.indexIn(text, 0); at >= 0; at = matcher.indexIn(text, at + wanted.size()))
            found.push_back({{part, int(at)}, {part, int(at + wanted.size())}});
    }
    return found;
}

std::optional<std::size_t> next(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection)
{
    if (matches.empty())
        return std::nullopt;
    // A selected match starts before its own end, so it is passed over, while one right behind it
    // counts. Past the last match it wraps to the first.
    const auto after = std::find_if(matches.begin(), matches.end(),
                                    [&](const ReaderColumn::Span& m) { return m.from >= selection.to; });
    return after != matches.end() ? std::size_t(after - matches.begin()) : 0;
}

std::optional<std::size_t> previous(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection)
{
    if (matches.empty())
        return std::nullopt;
    const auto before = std::find_if(matches.rbegin(), matches.rend(),
                                     [&](const ReaderColumn::Span& m) { return m.to <= selection.from; });
    // From a reverse iterator to an index: with three matches, the last one is 3 - 1 = 2. Before
    // the first match it wraps to the last.
    return before != matches.rend() ? std::size_t(matches.rend() - before) - 1 : matches.size() - 1;
}

std::optional<std::size_t> indexOf(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection)
{
    // The binary search needs the matches sorted. Only a selection with exactly a match's ends has
    // an index.
    const auto it = std::lower_bound(matches.begin(), matches.end(), selection);
    if (it == matches.end() || *it != selection)
        return std::nullopt;
    return std::size_t(it - matches.begin());
}

QRectF area(const ReaderColumn& column, ReaderColumn::Span match)
{
    const QTextDocument& document = *column.part(match.from.part).document;
    const QAbstractTextDocumentLayout& layout = *document.documentLayout();
    // The lines from the one the match starts on to the one it ends on.
    const auto lineAt = [&](int position) {
        const QTextBlock block = document.findBlock(position);
        const QTextLayout* lines = block.layout();
        const QRectF blockArea = layout.blockBoundingRect(block);
        const QTextLine line = lines ? lines->lineForTextPosition(position - block.position()) : QTextLine();
        return line.isValid() ? line.rect().translated(blockArea.topLeft()) : blockArea;
    };
    const QRectF first = lineAt(match.from.position);
    // The end is exclusive, so the last character's line counts, not the one after it.
    const QRectF last = lineAt(std::max(match.from.position, match.to.position - 1));
    return first.united(last).translated(0, column.partTop(match.from.part));
}

void goTo(ReaderColumn& column, ReaderColumn::Span match)
{
    column.select(match.from, match.to);
    column.reveal(area(column, match));
}

}  // namespace pennwick::ColumnFind
