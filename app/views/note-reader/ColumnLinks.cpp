/*
 * Finds links by walking the text fragments of the placed parts' documents, with nothing cached
 * between calls. The forward and backward searches gather the links of one part at a time and stop
 * at the first that fits, going on to the neighbouring part when none does. The lookups by point
 * and by place read the character's own format instead, without building spans.
 */
#include "app/views/note-reader/ColumnLinks.h"

#include "app/views/note-reader/ColumnCaret.h"

#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace pennwick::ColumnLinks {

namespace {

// The links of part `part`'s blocks from `first` on, in order; a link's fragments (a bold
// word in it starts one) are joined while they run on with the same address.
std::vector<Link> linksOf(std::size_t part, QTextBlock first, QTextBlock last)
{
    std::vector<Link> links;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // Starting each paragraph closed keeps a link from being joined across a paragraph break,
        // even when the address goes on.
        bool open = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString address = format.isAnchor() ? format.anchorHref() : QString();
            if (address.isEmpty()) {
                open = false;
                continue;
            }
            const int end = fragment.position() + fragment.length();
            // Joining needs the same address and no gap: fragments at 10 to 14 and 14 to 17 become
            // one link from 10 to 17.
            if (open && links.back().address == address && links.back().span.to.position == fragment.position()) {
                links.back().span.to.position = end;
            } else {
                links.push_back({{{part, fragment.position()}, {part, end}}, address});
                open = true;
            }
        }
        // An invalid `last` equals no block met here, so the walk then runs to the document's end.
        if (block == last)
            break;
    }
    return links;
}

}  // namespace

std::optional<Link> after(const ReaderColumn& column, ReaderColumn::Place from)
{
    for (std::size_t part = from.part; part < column.placedParts(); ++part) {
        const QTextDocument& document = *column.part(part).document;
        const QTextBlock first = part == from.part ? document.findBlock(from.position) : document.firstBlock();
        for (const Link& link : linksOf(part, first, QTextBlock()))
            if (link.span.from >= from)
                return link;
    }
    return std::nullopt;
}

std::optional<Link> before(const ReaderColumn& column, ReaderColumn::Place to)
{
    // The count is lowered before each pass: with `to` in part 2 of 5 it starts at 3 and looks at
    // parts 2, 1 and 0. A part beyond the placed ones starts at the last placed one.
    for (std::size_t part = std::min(to.part + 1, column.placedParts()); part-- > 0;) {
        const QTextDocument& document = *column.part(part).document;
        const QTextBlock last = part == to.part ? document.findBlock(to.position) : document.lastBlock();
        const std::vector<Link> links = linksOf(part, document.firstBlock(), last);
        for (auto link = links.rbegin(); link != links.rend(); ++link)
            if (link->span.to <= to)
                return *link;
    }
    return std::nullopt;
}

QString at(const ReaderColumn& column, QPointF point)
{
    const std::optional<ReaderColumn::Place> place = ColumnCaret::textAt(column, point);
    return place ? at(column, *place) : QString();
}

QString at(const ReaderColumn& column, ReaderColumn::Place place)
{
    if (place.part >= column.placedParts())
        return {};
    const QTextBlock block = column.part(place.part).document->findBlock(place.position);
    // A fragment holds its start but not its end, so the place just after a link belongs to what
    // follows it.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(place.position)) {
            const QTextCharFormat format = it.fragment().charFormat();
            return format.isAnchor() ? format.anchorHref() : QString();
        }
    return {};
}

}  // namespace pennwick::ColumnLinks
