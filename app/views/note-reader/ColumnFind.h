#pragma once

#include "app/views/note-reader/ReaderColumn.h"

#include <QRectF>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

namespace pennwick {

// Finding in a reading column, whose text is cut into parts: each placed part is searched
// on its own, ignoring case, and its matches are told by the part they are in, so that
// they read in order down the column. A match never runs across the seam of two parts.
namespace ColumnFind {

// Every match of `query` in the column's placed parts, in order; a break in the query
// matches a paragraph's end.
std::vector<ReaderColumn::Span> matches(const ReaderColumn& column, QStringView query);

// The first match that starts at or after the selection's end, else the first of all.
std::optional<std::size_t> next(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection);
// The last match that ends at or before the selection's start, else the last of all.
std::optional<std::size_t> previous(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection);
// The match that is exactly the selection.
std::optional<std::size_t> indexOf(const std::vector<ReaderColumn::Span>& matches, ReaderColumn::Span selection);

// Where `match` stands down the whole column: its lines in its part, the part's top added.
QRectF area(const ReaderColumn& column, ReaderColumn::Span match);
// Selects `match` and scrolls it into view.
void goTo(ReaderColumn& column, ReaderColumn::Span match);

}  // namespace ColumnFind
}  // namespace pennwick
