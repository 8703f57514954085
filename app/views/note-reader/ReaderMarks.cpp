/*
 * Turns the block numbers held by marks into rectangles in the column's coordinates, and paints
 * the decorations from them. Places are read from the document's layout at each call and nothing
 * is cached, so they follow a new layout by themselves. The rectangles build on one another: a
 * mark's from its blocks, a box from the mark, a task box from the list marker. A painting caller
 * picks its marks, calls paintBehind, lets the text draw itself, then calls paintInFront with the
 * same marks and a painter moved to column coordinates.
 */
#include "app/views/note-reader/ReaderMarks.h"

#include "app/views/note-reader/PictureBlock.h"
#include "core/markdown/ReadingSpacing.h"
#include "kit/ui/symbols/Symbols.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pennwick {

using namespace ReaderMetrics;

namespace {

double effectiveHeight(const QTextBlockFormat& format, const QTextLine& line)
{
    switch (format.lineHeightType()) {
    case QTextBlockFormat::FixedHeight: return format.lineHeight();
    case QTextBlockFormat::MinimumHeight: return std::max(format.lineHeight(), line.height());
    default: return line.height();
    }
}

}  // namespace

// Keeps references to the document and the widget, so both must outlive this object; the look is
// its own.
ReaderMarks::ReaderMarks(const QTextDocument& document, double top, const QWidget& widget, Look look)
    : document_(document), top_(top), widget_(widget), look_(std::move(look))
{
}

PictureBlock::Look ReaderMarks::pictureLook(const ReadingPiece::ID& id) const
{
    return look_.picture ? look_.picture(id) : PictureBlock::Look::pending;
}

// Spans the column's full width whatever the block's indent, so callers apply a mark's indent
// themselves. An unknown block gives a null rectangle, which adds nothing when united with others.
QRectF ReaderMarks::blockRect(int blockNumber) const
{
    const QTextBlock block = document_.findBlockByNumber(blockNumber);
    if (!block.isValid() || !block.layout())
        return {};
    // Asked before the lines are counted, because this call can itself lay the document out down
    // to the block.
    const QRectF bounds = document_.documentLayout()->blockBoundingRect(block).translated(0, top_);
    const QTextLayout* layout = block.layout();
    double height = 0;
    // Line positions count from the block's top, so the lowest line's bottom is the height: lines
    // at 0 and 24, each 24 high, give 48. A block without lines falls back to the layout's own
    // bounds.
    for (int i = 0; i < layout->lineCount(); ++i)
        height = std::max(height, layout->lineAt(i).y() + effectiveHeight(block.blockFormat(), layout->lineAt(i)));
    const double left = margin;
    const double right = margin + look_.columnWidth;
    // A block of fixed line height is as tall as that height, whatever its font would take.
    return QRectF(QPointF(left, bounds.top()), QPointF(right, bounds.top() + (layout->lineCount() > 0 ? height : bounds.height())));
}

QRectF ReaderMarks::markRect(const ReaderMark& mark) const
{
    if (const QTextTable* table = mark.propertiesTable) {
        // The table's extent from its cells, which the layout reports reliably. Rows run
        // down in order: the first row gives the top, the last row the bottom.
        QRectF cells;
        // A table of one row visits that row twice, which leaves the union unchanged.
        for (int r : {0, table->rows() - 1}) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        cells |= blockRect(it.currentBlock().blockNumber());
            }
        }
        // The indent is taken off the width as well as added to the left, so the right edge stays
        // at the column's end.
        return QRectF(margin + mark.indent, cells.top() - boxPadding, look_.columnWidth - mark.indent,
                      cells.height() + 2 * boxPadding);
    }
    // The first and last blocks are enough, since those between them lie within their union.
    QRectF rect = blockRect(mark.firstBlock);
    if (mark.lastBlock != mark.firstBlock)
        rect |= blockRect(mark.lastBlock);
    return rect;
}

QRectF ReaderMarks::boxRect(const ReaderMark& mark) const
{
    // Properties already carry their padding from markRect, so only code has its top raised here.
    const QRectF rect = markRect(mark);
    const double left = margin + mark.indent;
    switch (mark.kind) {
    case ReaderMark::Kind::code:
        // From above the header row down to the padding block under the code.
        return QRectF(QPointF(left, rect.top() - boxPadding), QPointF(rect.right(), rect.bottom()));
    case ReaderMark::Kind::picture:
    case ReaderMark::Kind::properties: return QRectF(QPointF(left, rect.top()), rect.bottomRight());
    default: return {};
    }
}

QRectF ReaderMarks::markerRect(const ReaderMark& mark) const
{
    if (!mark.list)
        return {};
    const QTextBlock block = document_.findBlockByNumber(mark.firstBlock);
    if (!block.isValid() || !block.layout() || block.layout()->lineCount() == 0)
        return {};
    const QRectF bounds = document_.documentLayout()->blockBoundingRect(block).translated(0, top_);
    const QTextLine line = block.layout()->lineAt(0);
    // The marker's area ends here and is markerEnd wide, so its left edge is where the quote and
    // list indents end.
    const double end = margin + ReadingSpacing::quoteIndent(mark.quoteLevel)
        + ReadingSpacing::listIndent(mark.list->depth) + ReadingSpacing::markerEnd;
    // Covers only the item's first line, so the marker of a wrapped item stays beside its start.
    return QRectF(end - ReadingSpacing::markerEnd, bounds.top() + line.y(), ReadingSpacing::markerEnd,
                  effectiveHeight(block.blockFormat(), line));
}

QRectF ReaderMarks::taskBoxRect(const ReaderMark& mark) const
{
    if (!mark.list || !mark.list->task)
        return {};
    const QRectF marker = markerRect(mark);
    const int side = widget_.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget_);
    // Sits against the marker's right edge, centred on the first line. Dividing by 2.0 keeps the
    // half pixel of an odd side: 13 gives 6.5, not 6.
    return QRectF(marker.right() - side, marker.center().y() - side / 2.0, side, side);
}

void ReaderMarks::paintBehind(QPainter& p, const std::vector<const ReaderMark*>& marks) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const ReaderMark* mark : marks) {
        // A picture gets a box only in a look other than pending or picture.
        const bool boxed = mark->kind == ReaderMark::Kind::code || mark->kind == ReaderMark::Kind::properties
            || (mark->kind == ReaderMark::Kind::picture && pictureLook(mark->id) != PictureBlock::Look::pending
                && pictureLook(mark->id) != PictureBlock::Look::picture);
        if (boxed) {
            p.setBrush(look_.style.colours.codeFill);
            p.drawRoundedRect(boxRect(*mark), boxRadius, boxRadius);
        }
    }
}

void ReaderMarks::paintInFront(QPainter& p, const std::vector<const ReaderMark*>& marks) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QFont body = ReaderComposer::font(look_.style, FontRole::body);
    const QFont subheadline = ReaderComposer::font(look_.style, FontRole::subheadline);
    for (const ReaderMark* mark : marks) {
        // Quote bars run beside a code block's whole box, header row and padding included.
        const QRectF rect = mark->kind == ReaderMark::Kind::code ? boxRect(*mark) : markRect(*mark);
        for (std::int64_t level = 0; level < mark->quoteLevel; ++level) {
            // Level 0 starts at the margin and each deeper level moves right by one bar and one
            // gap.
            const double x = margin + double(level) * (ReadingSpacing::quoteBarWidth + ReadingSpacing::quoteBarGap);
            p.setPen(Qt::NoPen);
            p.setBrush(look_.style.colours.quoteBar);
            p.drawRoundedRect(QRectF(x, rect.top(), ReadingSpacing::quoteBarWidth, rect.height()),
                              ReadingSpacing::quoteBarWidth / 2, ReadingSpacing::quoteBarWidth / 2);
        }
        if (mark->list && mark->list->task) {
            QStyleOptionButton option;
            option.initFrom(&widget_);
            // The style takes whole pixels, and this rounds outwards: edges at 10.5 and 23.5
            // become 10 and 24.
            option.rect = taskBoxRect(*mark).toAlignedRect();
            // Replaces the state that initFrom copied from the widget, so whether the box looks
            // enabled depends on tasksEnabled alone.
            option.state = (mark->list->task->isDone ? QStyle::State_On : QStyle::State_Off)
                | (look_.tasksEnabled ? QStyle::State_Enabled : QStyle::State_None);
            widget_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, &widget_);
        } else if (mark->list) {
            const QString marker = ReaderComposer::markerText(*mark->list);
            if (!marker.isEmpty()) {
                const QRectF at = markerRect(*mark);
                const QTextBlock block = document_.findBlockByNumber(mark->firstBlock);
                const QTextLine line = block.layout()->lineAt(0);
                p.setFont(body);
                p.setPen(look_.style.colours.secondary);
                const double width = QFontMetricsF(body).horizontalAdvance(marker);
                // Text is placed by its baseline, hence the ascent. Taking off the width makes
                // narrow and wide markers end at the same place.
                p.drawText(QPointF(at.right() - width, at.top() + line.ascent()), marker);
            }
        }
        if (mark->kind == ReaderMark::Kind::table && mark->tableHeader) {
            // The half pixel centres the one-wide pen on a pixel row: 103.4 rounds to 103, and the
            // line at 103.5 fills 103 to 104 instead of blurring over two rows.
            const double y = std::round(blockRect(mark->firstBlock).bottom() + rowGap / 2) + 0.5;
            const double left = margin + mark->indent;
            // The rule moves with its table and stops where the column does.
            const double across = look_.tables ? look_.tables->offset(mark->id.block) : 0;
            // With left at 20, a table 900 wide and the column ending at 620, the rule ends at 620
            // unscrolled and at 520 when scrolled by 400.
            const double right = std::min(left - across + mark->tableWidth, margin + look_.columnWidth);
            p.setPen(QPen(look_.style.colours.quoteBar, 1));
            // Once the table is scrolled past its own width, right falls below left; the maximum
            // keeps the rule from running backwards into the margin.
            p.drawLine(QPointF(left, y), QPointF(std::max(left, right), y));
        }
        if (mark->kind == ReaderMark::Kind::code && mark->language) {
            const QRectF header = blockRect(mark->firstBlock);
            const QRectF box = boxRect(*mark);
            p.setFont(subheadline);
            p.setPen(look_.style.colours.secondary);
            // Right-aligned because ReaderView puts the copy button at the left of this same
            // header row.
            p.drawText(QRectF(box.left() + boxPadding, header.top(), box.width() - 2 * boxPadding, header.height()),
                       Qt::AlignRight | Qt::AlignVCenter, *mark->language);
        }
        if (mark->kind == ReaderMark::Kind::picture) {
            const PictureBlock::Look look = pictureLook(mark->id);
            if (look == PictureBlock::Look::placeholder || look == PictureBlock::Look::cloudOnly) {
                const QRectF box = boxRect(*mark);
                // The symbol and status share the line of the picture's second block.
                const QTextBlock block = document_.findBlockByNumber(mark->firstBlock + 1);
                const double lineTop = blockRect(mark->firstBlock + 1).top() + block.layout()->lineAt(0).y();
                const double lineHeight = block.layout()->lineAt(0).height();
                const double side = std::ceil(QFontMetricsF(body).height());
                paintSymbol(p, PictureBlock::symbol(look),
                            QRectF(box.left() + boxPadding, lineTop + (lineHeight - side) / 2, side, side),
                            look_.style.colours.secondary);
                const QString status = PictureBlock::status(look);
                if (!status.isEmpty()) {
                    p.setFont(subheadline);
                    p.setPen(look_.style.colours.secondary);
                    p.drawText(QRectF(box.left(), lineTop, box.width() - boxPadding, lineHeight),
                               Qt::AlignRight | Qt::AlignVCenter, status);
                }
            }
        }
    }
}

// The pointers returned point into `marks`, so they hold only until that vector changes or goes.
std::vector<const ReaderMark*> ReaderMarks::between(const std::vector<ReaderMark>& marks, double from, double to) const
{
    // Marks run down the document in order.
    const auto first = std::partition_point(marks.begin(), marks.end(), [&](const ReaderMark& m) {
        // The search needs bottoms that never decrease down the list. With a padding of 10, a mark
        // ending at 200 is still kept for a `from` of 205 or 210.
        return markRect(m).bottom() + boxPadding < from;
    });
    std::vector<const ReaderMark*> out;
    for (auto it = first; it != marks.end(); ++it) {
        // Later marks start no higher, so the first one wholly below `to` ends the walk.
        if (markRect(*it).top() - boxPadding > to)
            break;
        out.push_back(&*it);
    }
    return out;
}

}  // namespace pennwick
