#include "app/views/note-reader/ColumnText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pennwick {

namespace {

using Place = ReaderColumn::Place;

// The item of `text` that holds `at`: from the last start or end of one at or before it to
// the next after it, as Qt's own text interfaces find words and sentences.
std::pair<int, int> itemAround(QTextBoundaryFinder::BoundaryType type, const QString& text, int at)
{
    QTextBoundaryFinder finder(type, text);
    const auto edge = [&finder] {
        return finder.isAtBoundary() &&
               (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    finder.setPosition(at);
    int from = at;
    while (from > 0 && !edge())
        from = finder.toPreviousBoundary();
    finder.setPosition(at);
    int to = at;
    do
        to = finder.toNextBoundary();
    while (to >= 0 && to < text.size() && !edge());
    return {std::max(0, from), to < 0 ? int(text.size()) : to};
}

}  // namespace

ColumnText::ColumnText(const ReaderColumn& column) : column_(column)
{
    int at = 0;
    starts_.reserve(column.placedParts());
    for (std::size_t i = 0; i < column.placedParts(); ++i) {
        starts_.push_back(at);
        at += column.part(i).document->characterCount();
    }
    length_ = starts_.empty() ? 0 : at - 1;
}

int ColumnText::offsetOf(Place place) const
{
    if (starts_.empty())
        return 0;
    if (place.part >= starts_.size())
        return length_;
    const int last = column_.part(place.part).document->characterCount() - 1;
    return starts_[place.part] + std::clamp(place.position, 0, last);
}

Place ColumnText::placeAt(int offset) const
{
    if (starts_.empty())
        return {};
    offset = std::clamp(offset, 0, length_);
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t part = std::size_t(after - starts_.begin()) - 1;
    return {part, offset - starts_[part]};
}

QString ColumnText::text(int from, int to) const
{
    from = std::max(0, from);
    to = std::min(to, length_);
    if (from >= to)
        return {};
    const Place first = placeAt(from);
    const Place end = placeAt(to);
    QString text;
    text.reserve(to - from);
    for (std::size_t i = first.part; i <= end.part; ++i) {
        QTextDocument* document = column_.part(i).document.get();
        QTextCursor share(document);
        share.setPosition(i == first.part ? first.position : 0);
        share.setPosition(i == end.part ? end.position : document->characterCount() - 1, QTextCursor::KeepAnchor);
        text += share.selectedText();
        if (i != end.part)
            text += u'\n';
    }
    // As Qt's text edits give theirs: one character for every position, so that offsets
    // count in it.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

std::pair<int, int> ColumnText::around(int offset, Unit unit) const
{
    if (unit == Unit::whole || starts_.empty())
        return {0, length_};
    const Place place = placeAt(offset);
    const QTextDocument& document = *column_.part(place.part).document;
    const QTextBlock block = document.findBlock(place.position);
    // The paragraph that holds the offset, with the break after it unless the text ends there.
    const int from = starts_[place.part] + block.position();
    const int to = std::min(from + block.length(), length_);
    if (unit == Unit::paragraph)
        return {from, to};
    if (unit == Unit::line) {
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(place.position - block.position()) : QTextLine();
        if (!line.isValid())
            return {from, to};
        const bool last = line.lineNumber() + 1 == layout->lineCount();
        return {from + line.textStart(), last ? to : from + line.textStart() + line.textLength()};
    }
    const auto type = unit == Unit::character ? QTextBoundaryFinder::Grapheme
                      : unit == Unit::word    ? QTextBoundaryFinder::Word
                                              : QTextBoundaryFinder::Sentence;
    const auto [start, end] = itemAround(type, text(from, to), offsetOf(place) - from);
    return {from + start, from + end};
}

QRectF ColumnText::characterArea(int offset) const
{
    if (starts_.empty())
        return {};
    const Place place = placeAt(offset);
    const QTextDocument& document = *column_.part(place.part).document;
    const QTextBlock block = document.findBlock(place.position);
    const QTextLayout* layout = block.layout();
    const int inBlock = place.position - block.position();
    const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
    if (!line.isValid())
        return {};
    // A block in a table or a frame is placed within it; its bounding rectangle is in the
    // document.
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft() +
                           QPointF(0, column_.partTop(place.part));
    const double x = line.cursorToX(inBlock);
    // A paragraph's break is drawn nowhere; it stands after the last character.
    const bool inLine = inBlock < line.textStart() + line.textLength();
    const double next = inLine ? line.cursorToX(inBlock + 1) : x;
    double width = std::abs(next - x);
    if (width < 1)
        width = QFontMetricsF(block.charFormat().font()).averageCharWidth();
    return {origin + QPointF(std::min(x, next), line.y()), QSizeF(width, line.height())};
}

std::optional<int> ColumnText::offsetAt(QPointF point) const
{
    const std::size_t placed = starts_.size();
    if (placed == 0 || point.y() < 0 || point.y() >= column_.partTop(placed))
        return std::nullopt;
    std::size_t part = 0;
    while (column_.partTop(part + 1) <= point.y())
        ++part;
    const QTextDocument& document = *column_.part(part).document;
    const QPointF inPart = point - QPointF(0, column_.partTop(part));
    const int hit = document.documentLayout()->hitTest(inPart, Qt::ExactHit);
    if (hit < 0)
        return std::nullopt;
    // The hit test gives the place between two characters nearest the point; the character
    // the point is on is the one its line has there.
    const QTextBlock block = document.findBlock(hit);
    const QPointF inBlock = inPart - document.documentLayout()->blockBoundingRect(block).topLeft();
    const QTextLayout* layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() >= line.y() && inBlock.y() < line.y() + line.height())
            return offsetOf({part, block.position() + line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter)});
    }
    return offsetOf({part, hit});
}

}  // namespace pennwick
