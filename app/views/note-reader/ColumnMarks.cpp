/*
 * Walks the placed parts from the top and pairs each mark found with its part's index. The marks
 * are pointed to, not copied, so a result holds only while the parts' lists of marks stay as they
 * are.
 */
#include "app/views/note-reader/ColumnMarks.h"

#include "app/views/note-reader/ReaderColumn.h"

#include <algorithm>

namespace pennwick::ColumnMarks {

std::vector<Found> between(const ReaderColumn& column, double from, double to)
{
    std::vector<Found> out;
    // A box reaches above its part's first block by its padding, and below its last.
    const double reach = ReaderMetrics::boxPadding;
    for (std::size_t i = 0; i < column.placedParts(); ++i) {
        // The next part's top serves as this one's bottom. Parts above the range are skipped, and
        // the first one wholly below it ends the walk.
        if (column.partTop(i + 1) + reach < from)
            continue;
        if (column.partTop(i) - reach > to)
            break;
        const ReaderMarks marks = column.partMarks(i);
        for (const ReaderMark* mark : marks.between(column.part(i).marks, from, to))
            out.push_back({i, mark});
    }
    return out;
}

std::optional<Found> find(const ReaderColumn& column, const ReadingPiece::ID& id, ReaderMark::Kind kind)
{
    for (std::size_t i = 0; i < column.placedParts(); ++i) {
        const std::vector<ReaderMark>& marks = column.part(i).marks;
        const auto it = std::find_if(marks.begin(), marks.end(),
                                     [&](const ReaderMark& m) { return m.kind == kind && m.id == id; });
        if (it != marks.end())
            return Found{i, &*it};
    }
    return std::nullopt;
}

}  // namespace pennwick::ColumnMarks
