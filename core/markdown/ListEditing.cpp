/*
 * Continues, ends, indents and outdents list items, and continues or ends quotes, as edits to the
 * note's text. Each command asks ListLine::at to split the line under the selection into quote,
 * marker, gap, task box and content, and returns nullopt when the line does not qualify. newline
 * builds its edit from isEmpty and continuation; indent and outdent go through change, which
 * carries the selection across the edit. The text itself is not modified here: the result holds a
 * range, its replacement and the new selection.
 */
#include "core/markdown/ListEditing.h"

#include "core/markdown/SpaceOrTab.h"

#include <algorithm>

namespace pennwick {
namespace {

qsizetype skipSpacesAndTabs(QStringView units, qsizetype p)
{
    while (p < units.size() && isSpaceOrTab(units[p]))
        ++p;
    return p;
}

}  // namespace

// Returns the marker with the offset just past it: "12) x" from 0 gives the value 12 and the end
// 3. A space, a tab or the end of the units must follow, so "-x" and "1.5" are not markers.
std::optional<std::pair<ListLine::Marker, qsizetype>> ListLine::Marker::parse(QStringView units, qsizetype offset)
{
    const qsizetype n = units.size();
    if (offset >= n)
        return std::nullopt;
    std::optional<Marker> marker;
    qsizetype end = offset;
    const QChar first = units[offset];
    if (first == u'-' || first == u'*' || first == u'+') {
        marker = bullet(first.unicode());
        end = offset + 1;
    } else {
        std::int64_t value = 0;
        // Takes up to ten digits, one more than allowed, so that a longer number is rejected below
        // instead of being cut at nine.
        while (end < n && end - offset <= 9 && units[end] >= u'0' && units[end] <= u'9')
            value = value * 10 + (units[end++].unicode() - u'0');
        const qsizetype digits = end - offset;
        if (digits < 1 || digits > 9 || end >= n || (units[end] != u'.' && units[end] != u')'))
            return std::nullopt;
        marker = number(value, units[end].unicode());
        ++end;
    }
    if (end < n && !isSpaceOrTab(units[end]))
        return std::nullopt;
    return std::pair{*marker, end};
}

std::optional<ListLine> ListLine::at(QStringView text, text::TextRange selection, const FenceMap& fences)
{
    if (selection.location < 0 || selection.length < 0 || selection.location > text.size())
        return std::nullopt;
    const text::ParagraphBounds paragraph = text::paragraphBounds(text, {selection.location, 0});
    // A selection reaching past this paragraph's contents is refused, so the commands work on a
    // single line.
    if (paragraph.contentsEnd < selection.end() || fences.fence(paragraph.start))
        return std::nullopt;

    ListLine line;
    line.start = paragraph.start;
    line.units = text.sliced(paragraph.start, paragraph.contentsEnd - paragraph.start).toString();
    const QStringView units = line.units;
    qsizetype p = skipSpacesAndTabs(units, 0);
    while (p < units.size() && units[p] == u'>') {
        line.hasQuote = true;
        ++p;
        if (p < units.size() && isSpaceOrTab(units[p]))
            ++p;
    }
    p = skipSpacesAndTabs(units, p);
    // These offsets count from the line's start, not the text's. On a quote line without a marker
    // all four stay equal, so continuation copies just the quote markup.
    line.markerStart = line.markerEnd = line.gapEnd = line.contentStart = p;

    if (const auto parsed = Marker::parse(units, p)) {
        line.marker = parsed->first;
        line.markerEnd = parsed->second;
        line.gapEnd = skipSpacesAndTabs(units, line.markerEnd);
        line.contentStart = line.gapEnd;
        const qsizetype box = line.gapEnd;
        // In "> - [x] a" the marker spans 2..3, the gap ends at 4 and the content starts at 8.
        if (box + 3 <= units.size() && units[box] == u'['
            && (units[box + 1] == u' ' || units[box + 1] == u'x' || units[box + 1] == u'X') && units[box + 2] == u']'
            && (box + 3 == units.size() || isSpaceOrTab(units[box + 3]))) {
            line.isTask = true;
            line.contentStart = skipSpacesAndTabs(units, box + 3);
        }
    }
    if (!line.marker && !line.hasQuote)
        return std::nullopt;
    return line;
}

QString ListLine::continuation() const
{
    QString next = units.first(markerStart);
    if (!marker)
        return next;
    // Counts on from this line alone: "9. a" is followed by "10. ".
    if (marker->kind() == Marker::Case::number)
        next += QString::number(marker->value() + 1) + QChar(marker->delimiter());
    else
        next += QChar(marker->bulletUnit());
    // A marker that ends the line has no gap to copy, so one space is supplied.
    next += markerEnd == units.size() ? QStringLiteral(" ") : units.sliced(markerEnd, gapEnd - markerEnd);
    if (isTask)
        next += QStringLiteral("[ ] ");
    return next;
}

bool ListLine::isEmpty() const
{
    return std::all_of(units.begin() + contentStart, units.end(), [](QChar c) { return isSpaceOrTab(c); });
}

std::optional<TextChange> ListEditing::newline(QStringView text, text::TextRange selection, const FenceMap& fences)
{
    const auto line = ListLine::at(text, selection, fences);
    // A caret within the markup, before the content, does not continue the item.
    if (!line || selection.location - line->start < line->contentStart)
        return std::nullopt;
    if (line->isEmpty()) {
        // Return on an empty item ends the list; a quote keeps its markers.
        const QString kept = line->marker && line->hasQuote ? line->units.first(line->markerStart) : QString();
        // The range leaves out the line break. "> - " becomes "> ", while "- " and a bare "> "
        // become empty.
        return TextChange{{line->start, line->units.size()}, kept, {line->start + kept.size(), 0}};
    }
    const QString inserted = QStringLiteral("\n") + line->continuation();
    // Text after the selection stays in place and so becomes the content of the new item.
    return TextChange{selection, inserted, {selection.location + inserted.size(), 0}};
}

std::optional<TextChange> ListEditing::indent(QStringView text, text::TextRange selection, const FenceMap& fences)
{
    const auto line = ListLine::at(text, selection, fences);
    if (!line || !line->marker || line->hasQuote)
        return std::nullopt;
    // Follows the line's own indentation: one tab anywhere before the marker is enough to insert a
    // tab.
    const bool usesTabs = line->units.first(line->markerStart).contains(u'\t');
    return change({line->start + line->markerStart, 0}, usesTabs ? QStringLiteral("\t") : QStringLiteral("    "),
                  selection);
}

std::optional<TextChange> ListEditing::outdent(QStringView text, text::TextRange selection, const FenceMap& fences)
{
    const auto line = ListLine::at(text, selection, fences);
    if (!line || !line->marker || line->hasQuote || line->markerStart == 0)
        return std::nullopt;
    qsizetype removed = 0;
    if (line->units[0] == u'\t') {
        removed = 1;
    } else if (line->units[0] == u' ') {
        // Removes at most one level and stops at a tab: six leading spaces become two, and two
        // spaces before a tab lose just those two.
        const qsizetype most = std::min<qsizetype>(4, line->markerStart);
        while (removed < most && line->units[removed] == u' ')
            ++removed;
    } else {
        return std::nullopt;
    }
    return change({line->start, removed}, QString(), selection);
}

// Maps both ends of the selection through the edit. Offsets before the range stay, those inside it
// collapse to its start, and the rest shift by the change in length: removing 4 units at 10 takes
// 12 to 10 and 16 to 12. For an insertion, an offset exactly at the insertion point moves behind
// the new text.
TextChange ListEditing::change(text::TextRange range, const QString& replacement, text::TextRange selection)
{
    const auto moved = [&](qsizetype x) {
        if (x < range.location)
            return x;
        if (x < range.end())
            return range.location;
        return x + replacement.size() - range.length;
    };
    const qsizetype location = moved(selection.location);
    return TextChange{range, replacement, {location, moved(selection.end()) - location}};
}

}  // namespace pennwick
