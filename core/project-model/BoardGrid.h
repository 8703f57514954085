#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/TextSize.h"
#include "core/project-model/TodaysNote.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pennwick {

// The columns of equal width that fit the board. Sizes are in points.
struct BoardGrid {
    static constexpr std::int64_t maximumColumns = 100;

    std::int64_t columns = 1;  // 1 to 100
    double columnWidth = 0;    // of each column and card
    double spacing = 0;        // between columns and under each card
    double width = 0;          // the width the grid was fitted to

    // A rectangle on the board: a card's frame or the marquee.
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        // The rectangle between a drag's start point and its current point.
        static Frame spanning(double startX, double startY, double endX, double endY);
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // `minimum` is positive and `spacing` not negative.
    static BoardGrid make(double width, double minimum, double spacing);
    // The indices, ascending, of the frames that overlap `r`; touching an edge is no overlap.
    static std::vector<std::int64_t> framesHit(const std::vector<Frame>& frames, const Frame& r);

    friend bool operator==(const BoardGrid&, const BoardGrid&) = default;
};

enum class BoardMove { up, down, left, right };

// Card indices per column, left to right, each column top to bottom. With a today card
// it is index 0 and the listing's notes follow from 1.
struct BoardColumns {
    std::vector<std::vector<std::int64_t>> cards;

    static BoardColumns forListing(const std::vector<NoteEntry>& notes, const std::optional<TodayRow>& today,
                                   TextSize size, const BoardGrid& grid);
    static BoardColumns forNotes(const std::vector<NoteEntry>& notes, TextSize size, const BoardGrid& grid);
    // An estimate from the title and the excerpt alone; nothing is measured.
    static double cardHeight(const NoteEntry& entry, TextSize size, const BoardGrid& grid);
    // Each card goes under the column that is shortest so far, the leftmost of equals.
    static BoardColumns distributing(const std::vector<double>& heights, const BoardGrid& grid);

    // The card the keyboard focus moves to from card `index`.
    std::optional<std::int64_t> move(std::int64_t index, BoardMove m) const;

    friend bool operator==(const BoardColumns&, const BoardColumns&) = default;
};

namespace BoardCards {
double scale(TextSize size);           // 0.9, 1.0, 1.25, 1.5
double startCardHeight(TextSize size);  // the today card inviting to start today's note
}  // namespace BoardCards

}  // namespace pennwick
