/*
 * Works out caret moves, selections and hits over a column made of several text documents, keeping
 * no state of its own. A place is a part and a position in that part's document: inside a part
 * Qt's cursor and layout do the work, and at a seam the code goes on at the neighbour's first or
 * last position. rect() and spanRect() add a part's top to get from its document to the column,
 * and partAt() takes it off again. Positions out of range are mostly clamped, but a part's index
 * is checked only by some functions, so stepped() and rect() need a part that is placed.
 */
#include "app/views/note-reader/ColumnCaret.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace pennwick::ColumnCaret {

namespace {

// Hands out a changeable document from a const column, because QTextCursor asks for one; the code
// here only reads through it.
QTextDocument& documentOf(const ReaderColumn& column, std::size_t part)
{
    return *column.part(part).document;
}

// characterCount() includes the document's closing break: an empty document counts 1 and ends at
// 0, "abc" counts 4 and ends at 3.
int lastPosition(const ReaderColumn& column, std::size_t part)
{
    return documentOf(column, part).characterCount() - 1;
}

QTextCursor cursorAt(const ReaderColumn& column, Place place)
{
    QTextCursor cursor(&documentOf(column, place.part));
    // A cursor refuses a position beyond the document and stays where it was, so a place left over
    // from a longer text is brought to the end instead.
    cursor.setPosition(std::clamp(place.position, 0, lastPosition(column, place.part)));
    // Arrows go the way they point, in right-to-left text too, as in a text edit.
    cursor.setVisualNavigation(true);
    return cursor;
}

// Where `block`'s layout stands in its document: a table cell's blocks are placed within
// their cell, the others within the document.
QPointF origin(const QTextBlock& block)
{
    return block.document()->documentLayout()->blockBoundingRect(block).topLeft();
}

int lineNumber(const QTextBlock& block, int position)
{
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    // A layout counts from its block's start: position 230 in a block at 200 is 30 here.
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    return line.isValid() ? line.lineNumber() : 0;
}

int lineCount(const QTextBlock& block)
{
    // A block without lines counts as one, which fits lineNumber() giving 0 for it.
    return block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
}

// The block a line up leads to: in a table, from a cell's first block the cell above's last,
// or the block before the table from its first row.
QTextBlock blockAbove(const QTextBlock& block)
{
    if (QTextTable* table = QTextCursor(block).currentTable()) {
        const QTextTableCell cell = table->cellAt(block.position());
        // Only a cell's first block leads out of the cell; its other blocks have their neighbour
        // within it.
        if (cell.isValid() && cell.firstPosition() == block.position()) {
            // The position just before the table's first lies in the block ahead of the table.
            const int position = cell.row() > 0 ? table->cellAt(cell.row() - 1, cell.column()).lastPosition()
                                                 : table->firstPosition() - 1;
            return position < 0 ? QTextBlock() : block.document()->findBlock(position);
        }
    }
    return block.previous();
}

QTextBlock blockBelow(const QTextBlock& block)
{
    if (QTextTable* table = QTextCursor(block).currentTable()) {
        const QTextTableCell cell = table->cellAt(block.position());
        // The last block is the one whose closing position is the cell's own last position.
        if (cell.isValid() && cell.lastPosition() == block.position() + block.length() - 1) {
            // Skips the rows the cell itself spans: from row 1 with a span of 2, the next cell
            // down is in row 3.
            const int row = cell.row() + cell.rowSpan();
            const int position =
                row < table->rows() ? table->cellAt(row, cell.column()).firstPosition() : table->lastPosition() + 1;
            return block.document()->findBlock(position);
        }
    }
    return block.next();
}

int positionOnLine(const QTextBlock& block, int line, double x)
{
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.position();
    // `x` is across the document, while the line counts from its block's left edge: 340 in a
    // cell's block at 300 is 40 on the line. The answer counts from the block's start, which is
    // added back.
    return block.position() + layout->lineAt(std::clamp(line, 0, layout->lineCount() - 1)).xToCursor(x - origin(block).x());
}

}  // namespace

Place end(const ReaderColumn& column)
{
    if (column.placedParts() == 0)
        return {};
    const std::size_t last = column.placedParts() - 1;
    return {last, lastPosition(column, last)};
}

// Tries the move inside the part first and crosses a seam only if the cursor stayed put. Line
// starts and ends never cross one.
Place stepped(const ReaderColumn& column, Place from, Step step)
{
    if (column.placedParts() == 0)
        return from;
    switch (step) {
    case Step::start:
        return {};
    case Step::end:
        return end(column);
    default:
        break;
    }
    QTextCursor cursor = cursorAt(column, from);
    // Read from the cursor and not from `from`, whose position may just have been clamped.
    const int before = cursor.position();
    const QTextCursor::MoveOperation operation = [&] {
        switch (step) {
        case Step::left: return QTextCursor::Left;
        case Step::right: return QTextCursor::Right;
        case Step::wordLeft: return QTextCursor::WordLeft;
        case Step::wordRight: return QTextCursor::WordRight;
        case Step::lineStart: return QTextCursor::StartOfLine;
        // Start and end have returned above, so only the line's end is left for this case.
        default: return QTextCursor::EndOfLine;
        }
    }();
    if (cursor.movePosition(operation) && cursor.position() != before)
        return {from.part, cursor.position()};
    // A part's first and last places touch the next part's and the previous one's, as the
    // two sides of a paragraph break do.
    const bool forward = step == Step::right || step == Step::wordRight;
    const bool backward = step == Step::left || step == Step::wordLeft;
    // Crossing is the whole step, for words too: a word to the right from the end of part 0 lands
    // at the start of part 1, not behind its first word.
    if (forward && cursor.atEnd() && from.part + 1 < column.placedParts())
        return {from.part + 1, 0};
    if (backward && cursor.atStart() && from.part > 0)
        return {from.part - 1, lastPosition(column, from.part - 1)};
    // Nowhere to go: the place stays, though a position that was out of range comes back clamped.
    return {from.part, cursor.position()};
}

namespace {

// The place on the next line that way, whether it takes room or not.
std::optional<Place> nextLine(const ReaderColumn& column, Place from, double x, bool down)
{
    const QTextDocument& document = documentOf(column, from.part);
    QTextBlock block = document.findBlock(std::clamp(from.position, 0, lastPosition(column, from.part)));
    const int line = lineNumber(block, from.position);
    std::size_t part = from.part;
    if (down ? line + 1 < lineCount(block) : line > 0)
        return Place{part, positionOnLine(block, down ? line + 1 : line - 1, x)};
    block = down ? blockBelow(block) : blockAbove(block);
    // No block that way means the part's edge, and the column's edge if there is no further part
    // either.
    if (!block.isValid()) {
        if (down ? part + 1 >= column.placedParts() : part == 0)
            return std::nullopt;
        part = down ? part + 1 : part - 1;
        block = down ? documentOf(column, part).firstBlock() : documentOf(column, part).lastBlock();
    }
    // Coming from above enters at the first line, from below at the last. `x` needs no change
    // between parts, which are shifted only downwards.
    return Place{part, positionOnLine(block, down ? 0 : lineCount(block) - 1, x)};
}

// Whether `place`'s line shows: the empty blocks that hold the room around tables and
// the like are laid out as lines of no height.
bool takesRoom(const ReaderColumn& column, Place place)
{
    const QTextBlockFormat format = documentOf(column, place.part).findBlock(place.position).blockFormat();
    // Both tests are needed: an ordinary block's format also has a line height of 0, but with the
    // single-height type.
    return format.lineHeightType() != QTextBlockFormat::FixedHeight || format.lineHeight() > 0;
}

}  // namespace

std::optional<Place> lineAway(const ReaderColumn& column, Place from, double x, bool down)
{
    if (from.part >= column.placedParts())
        return std::nullopt;
    // Lines of no height are passed over, as the eye passes over them.
    for (std::optional<Place> line = nextLine(column, from, x, down); line; line = nextLine(column, *line, x, down))
        if (takesRoom(column, *line))
            return line;
    return std::nullopt;
}

QRectF rect(const ReaderColumn& column, Place place)
{
    const QTextDocument& document = documentOf(column, place.part);
    const int position = std::clamp(place.position, 0, lastPosition(column, place.part));
    const QTextBlock block = document.findBlock(position);
    bool known = false;
    // The layout tells the caret's width through a Qt property; one without it gets a width of 1.
    const int width = document.documentLayout()->property("cursorWidth").toInt(&known);
    const QPointF at = origin(block) + QPointF(0, column.partTop(place.part));
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    // With no line to measure, the caret stands at the block's corner, 10 high.
    if (!line.isValid())
        return QRectF(at, QSizeF(known ? width : 1, 10));
    // Three offsets add up: a line at 20 in a block at 80, in a part whose top is 1200, puts the
    // caret at 1300.
    return QRectF(at.x() + line.cursorToX(position - block.position()), at.y() + line.y(), known ? width : 1,
                  line.height());
}

QRectF spanRect(const ReaderColumn& column, Span span)
{
    // Starting from the carets at both ends gives even an empty span an area.
    QRectF area = rect(column, span.from) | rect(column, span.to);
    if (span.from.part != span.to.part)
        return area;
    const QTextDocument& document = documentOf(column, span.from.part);
    for (QTextBlock block = document.findBlock(span.from.position); block.isValid() && block.position() <= span.to.position;
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = block.position() + line.textStart();
            // Lines that merely touch the span count. For 10 to 20, a line ending at 9 or starting
            // at 21 is left out, one starting at 20 is not.
            if (start + line.textLength() < span.from.position || start > span.to.position)
                continue;
            // Takes in the whole text of the line, even where the span covers a single word of it.
            area |= line.naturalTextRect().translated(origin(block) + QPointF(0, column.partTop(span.from.part)));
        }
    }
    return area;
}

Span word(const ReaderColumn& column, Place place)
{
    if (place.part >= column.placedParts())
        return {place, place};
    QTextCursor cursor = cursorAt(column, place);
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(cursor.position() - block.position())
                                          : QTextLine();
    // Settled before selecting, so that an empty line gives a span with both ends at the caret,
    // whatever the word selection would pick there.
    if (!line.isValid() || line.textLength() == 0)
        return {{place.part, cursor.position()}, {place.part, cursor.position()}};
    cursor.select(QTextCursor::WordUnderCursor);
    return {{place.part, cursor.selectionStart()}, {place.part, cursor.selectionEnd()}};
}

Span paragraph(const ReaderColumn& column, Place place)
{
    if (place.part >= column.placedParts())
        return {place, place};
    QTextCursor cursor = cursorAt(column, place);
    cursor.movePosition(QTextCursor::StartOfBlock);
    const Place from{place.part, cursor.position()};
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The break after the paragraph; after a part's last one, the seam to the next part.
    if (cursor.atEnd() && place.part + 1 < column.placedParts())
        return {from, {place.part + 1, 0}};
    // Steps over the break: a paragraph of 10 characters at 50 gives 50 to 61. At the end of the
    // column's last part there is nothing to step over, and the span ends with the text.
    cursor.movePosition(QTextCursor::NextCharacter);
    return {from, {place.part, cursor.position()}};
}

std::optional<std::pair<std::size_t, QPointF>> partAt(const ReaderColumn& column, QPointF point)
{
    const QPointF at = column.fromViewport(point);
    // One past the last part's index asks for the bottom of the placed parts.
    if (column.placedParts() == 0 || at.y() < 0 || at.y() >= column.partTop(column.placedParts()))
        return std::nullopt;
    std::size_t part = 0;
    // A part owns its top edge but not its bottom: with tops at 0 and 500, 499 is in part 0 and
    // 500 in part 1.
    while (part + 1 < column.placedParts() && column.partTop(part + 1) <= at.y())
        ++part;
    return std::pair{part, at - QPointF(0, column.partTop(part))};
}

std::optional<Place> textAt(const ReaderColumn& column, QPointF point)
{
    // What a wide table has cut off at its edges is not under the pointer.
    if (column.besideTable(point) != 0)
        return std::nullopt;
    const auto under = partAt(column, point);
    if (!under)
        return std::nullopt;
    // An exact hit gives -1 where no text is under the point, which becomes no place at all.
    const int position = documentOf(column, under->first).documentLayout()->hitTest(under->second, Qt::ExactHit);
    return position < 0 ? std::nullopt : std::optional<Place>(Place{under->first, position});
}

}  // namespace pennwick::ColumnCaret
