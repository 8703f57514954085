#pragma once

#include "app/views/note-reader/ReaderComposer.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pennwick {

class ReaderColumn;

// The marks of a reading column's placed parts, found by where they stand down the column
// or by their pieces' ids.
namespace ColumnMarks {

struct Found {
    std::size_t part = 0;
    const ReaderMark* mark = nullptr;
};

// The marks that reach between `from` and `to` down the column, in order.
std::vector<Found> between(const ReaderColumn& column, double from, double to);

// The mark of `kind` with `id`, if a placed part has it.
std::optional<Found> find(const ReaderColumn& column, const ReadingPiece::ID& id, ReaderMark::Kind kind);

}  // namespace ColumnMarks

}  // namespace pennwick
