#pragma once

#include "app/views/note-reader/ReaderColumn.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <optional>
#include <utility>

namespace pennwick::ColumnCaret {

// Where a caret goes in a reading column, whose placed parts read as one document: a move
// stops nowhere at a seam but goes on into the next or the previous part, as it would go
// from one paragraph to the next. All places and rectangles are down the whole column.

using Place = ReaderColumn::Place;
using Span = ReaderColumn::Span;

enum class Step { left, right, wordLeft, wordRight, lineStart, lineEnd, start, end };

// The place one step from `from`; `from` itself where the column's text ends that way.
Place stepped(const ReaderColumn& column, Place from, Step step);
// The place on the line below (or above) the one of `from`, nearest to `x`, across tables'
// rows as a text edit goes; none from the column's last (or first) line.
std::optional<Place> lineAway(const ReaderColumn& column, Place from, double x, bool down);
// The end of the placed parts' text.
Place end(const ReaderColumn& column);

// Where a caret at `place` is drawn: as wide as its part's layout draws it, one line high.
QRectF rect(const ReaderColumn& column, Place place);
// What the lines of `span`, within one part, take up.
QRectF spanRect(const ReaderColumn& column, Span span);

// The word at `place` (nothing on an empty line), and its paragraph with the break after it,
// as a double and a triple click select them.
Span word(const ReaderColumn& column, Place place);
Span paragraph(const ReaderColumn& column, Place place);

// The placed part at `point` (in the viewport) and the point in that part's document.
std::optional<std::pair<std::size_t, QPointF>> partAt(const ReaderColumn& column, QPointF point);
// The place of the character at `point` in the viewport, exactly; none between lines and
// beside them.
std::optional<Place> textAt(const ReaderColumn& column, QPointF point);

}  // namespace pennwick::ColumnCaret
