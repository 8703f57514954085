/*
 * Derives one line's spacing, indentation and code block edge from its text and context. The
 * checks run in a fixed order: front matter, an open fence, the line's role, an opening fence, and
 * last the line's own prefix. The first that applies settles the shape, and fields it leaves alone
 * keep their defaults.
 */
#include "core/markdown/LineShape.h"

#include "core/markdown/InlineStyles.h"

namespace pennwick {
namespace {

// Points: the space around headings and code blocks, the indentation of code lines, and
// the indentation per quote level.
constexpr double blockSpace = 12;
constexpr double quoteIndent = 16;

}  // namespace

LineShape::LineShape(QStringView line, const LineContext& context, bool isFirst, bool isLast)
{
    const QStringView units = MarkdownLine::withoutLineBreaks(line);
    const LineRole role = context.role;
    if (role.kind() == LineRole::Kind::frontMatter)
        return;
    // Tested before the line's own markup is read, so "# x" inside a code block gets no heading
    // space.
    if (context.fence) {
        indent = blockSpace;
        // A block still open at the end of the note gets its bottom edge there too.
        if (isLast || MarkdownLine::closingFence(units, *context.fence)) {
            codeEdge = CodeEdge::bottom;
            spaceAfter = blockSpace;
        } else {
            codeEdge = CodeEdge::middle;
        }
        return;
    }
    switch (role.kind()) {
    case LineRole::Kind::setextHeading:
        // In a heading of several lines only the first gets the space.
        if (context.roleAbove.kind() != LineRole::Kind::setextHeading && !isFirst)
            spaceBefore = blockSpace;
        return;
    case LineRole::Kind::frontMatter:
    case LineRole::Kind::table:
    case LineRole::Kind::setextUnderline:
        return;
    case LineRole::Kind::plain:
        break;
    }
    if (CodeFence::Line::parse(units)) {
        spaceBefore = blockSpace;
        indent = blockSpace;
        codeEdge = isLast ? CodeEdge::single : CodeEdge::top;
        spaceAfter = isLast ? blockSpace : 0;
        return;
    }
    // Only the prefix is scanned, not the inline styles; quote level 2 gives an indent of 32.
    InlineScanner scanner(units);
    const LinePrefix prefix = scanner.scanPrefix(units.size());
    quoteLevel = prefix.quoteLevel;
    prefixLength = prefix.prefixLength;
    indent = quoteIndent * double(quoteLevel);
    spaceBefore = prefix.isHeading && !isFirst ? blockSpace : 0;
}

}  // namespace pennwick
