#pragma once

#include "app/views/note-reader/ReaderColumn.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace pennwick::ColumnLinks {

// The links of a reading column's placed parts, in reading order, as Tab goes through a
// text browser's links: one link is the run of text with one address within a paragraph.

struct Link {
    ReaderColumn::Span span;
    QString address;
};

// The first link that starts at `from` or after it, down the column.
std::optional<Link> after(const ReaderColumn& column, ReaderColumn::Place from);
// The last link that ends at `to` or before it, up the column.
std::optional<Link> before(const ReaderColumn& column, ReaderColumn::Place to);
// The address of the link at `point` in the viewport, or of the character at `place`, as a
// document's layout finds a link; empty where there is none.
QString at(const ReaderColumn& column, QPointF point);
QString at(const ReaderColumn& column, ReaderColumn::Place place);

}  // namespace pennwick::ColumnLinks
