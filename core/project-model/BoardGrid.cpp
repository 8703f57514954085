/*
 * Lays out cards in columns of equal width. A board width becomes a column count and a column
 * width, each card gets an estimated height from the text it shows, and the cards are dealt in
 * order to the columns by those heights. The grid comes first, since the estimates need its column
 * width and the dealing its count and spacing. Moving the focus works on the finished lists of
 * indices alone, while the marquee test works on frames handed in. Nothing is kept between calls,
 * so equal input gives equal columns.
 */
#include "core/project-model/BoardGrid.h"

#include "core/text/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pennwick {
namespace {

// The integer part of a quotient as a count of characters per line, at least 1. The
// quotient is clamped while still a double: converting a huge or non-finite double to
// an integer is undefined.
std::int64_t charactersPerLine(double quotient)
{
    constexpr double most = 1e15;  // far beyond any text's length
    // The negated test also catches NaN, which `quotient < 1` would let through to the conversion.
    if (!(quotient >= 1))
        return 1;
    return static_cast<std::int64_t>(std::min(std::trunc(quotient), most));
}

std::int64_t linesFor(std::int64_t characters, std::int64_t perLine)
{
    // Rounds up: 41 characters at 20 per line give (41 + 19) / 20 = 3. Empty text would give 0 and
    // is raised to one line.
    return std::max<std::int64_t>(1, (characters + perLine - 1) / perLine);
}

// Pieces of an excerpt between line feeds, empty pieces kept. A carriage return
// before a line feed joins it into one character, which splits nothing.
std::vector<QStringView> excerptPieces(QStringView text)
{
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && !(i > 0 && text[i - 1] == u'\r')) {
            pieces.push_back(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last split is added even when empty, so the result has at least one
    // piece. The pieces are views and last no longer than the text.
    pieces.push_back(text.mid(start));
    return pieces;
}

}  // namespace

double BoardCards::scale(TextSize size)
{
    // The size indexes the table unchecked, so its value must be 0 to 3.
    static constexpr std::array<double, 4> scales{0.9, 1.0, 1.25, 1.5};
    return scales[static_cast<size_t>(size)];
}

double BoardCards::startCardHeight(TextSize size)
{
    // Each height is 28 + 30 times the scale of the same size, as in 28 + 30 * 1.25 = 65.5. A
    // change to one table calls for a change to the other.
    static constexpr std::array<double, 4> heights{55, 58, 65.5, 73};
    return heights[static_cast<size_t>(size)];
}

BoardGrid::Frame BoardGrid::Frame::spanning(double startX, double startY, double endX, double endY)
{
    // A drag may run in any direction: from (50, 40) to (10, 60) it gives x 10, y 40, width 40,
    // height 20.
    return Frame{std::min(startX, endX), std::min(startY, endY), std::abs(endX - startX), std::abs(endY - startY)};
}

BoardGrid BoardGrid::make(double width, double minimum, double spacing)
{
    // A width that is infinite or NaN leaves the minimum in place, which gives one column of that
    // width.
    double usable = minimum;
    if (std::isfinite(width))
        usable = width > 0 ? width : 0;

    // n columns need n minimums and n - 1 spacings. One more spacing on both sides makes this a
    // plain division: width 500, minimum 160 and spacing 12 give 512 / 172, so 2 columns, each
    // (500 - 12) / 2 = 244 wide.
    double columns = std::floor((usable + spacing) / (minimum + spacing));
    if (columns > static_cast<double>(maximumColumns))
        columns = static_cast<double>(maximumColumns);
    // A board narrower than the minimum still gets one column, as wide as the board.
    if (!(columns >= 1))
        columns = 1;
    const auto count = static_cast<std::int64_t>(columns);

    double columnWidth = (usable - spacing * static_cast<double>(count - 1)) / static_cast<double>(count);
    if (!(columnWidth > 0))
        columnWidth = 0;
    return BoardGrid{count, columnWidth, spacing, usable};
}

std::vector<std::int64_t> BoardGrid::framesHit(const std::vector<Frame>& frames, const Frame& r)
{
    std::vector<std::int64_t> hits;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // A marquee without width or height still hits a frame it lies strictly inside, so a
        // straight drag can select.
        if (f.x < r.x + r.width && r.x < f.x + f.width && f.y < r.y + r.height && r.y < f.y + f.height)
            hits.push_back(static_cast<std::int64_t>(i));
    }
    return hits;
}

double BoardColumns::cardHeight(const NoteEntry& entry, TextSize size, const BoardGrid& grid)
{
    const double s = BoardCards::scale(size);
    double inner = grid.columnWidth - 24;
    if (!(inner > 1))
        inner = 1;

    const std::int64_t titlePerLine = charactersPerLine((inner - 16) / (7 * s));
    const std::int64_t titleLines = linesFor(text::graphemeCount(entry.path.title()), titlePerLine);

    double rows = 2;
    double top = 36;
    if (entry.preview.isText()) {
        const QString& excerpt = entry.preview.excerpt();
        if (excerpt.isEmpty()) {
            rows = 1;
            top = 32;
        } else {
            const std::int64_t perLine = charactersPerLine(inner / (6 * s));
            std::int64_t lines = 0;
            for (QStringView piece : excerptPieces(excerpt)) {
                lines += linesFor(text::graphemeCount(piece), perLine);
                // Lines past the eighth add no height, so counting the rest of a long excerpt
                // would be wasted.
                if (lines >= 8)
                    break;
            }
            rows = static_cast<double>(std::min<std::int64_t>(lines, 8) + 1);
        }
    }
    return top + s * (static_cast<double>(std::min<std::int64_t>(titleLines, 2)) * 16 + rows * 14);
}

BoardColumns BoardColumns::distributing(const std::vector<double>& heights, const BoardGrid& grid)
{
    // The grid is a plain struct that can hold any count. The loop below reads column 0 unasked,
    // so there must be at least one.
    const auto count = static_cast<size_t>(std::clamp<std::int64_t>(grid.columns, 1, BoardGrid::maximumColumns));
    BoardColumns result;
    result.cards.resize(count);
    std::vector<double> running(count, 0.0);
    // With two columns, spacing 10 and heights 100, 60, 60, the totals become 110 and 70, and the
    // third card goes under the second.
    for (size_t k = 0; k < heights.size(); ++k) {
        size_t shortest = 0;
        for (size_t c = 1; c < count; ++c)
            if (running[c] < running[shortest])
                shortest = c;
        result.cards[shortest].push_back(static_cast<std::int64_t>(k));
        running[shortest] += heights[k] + grid.spacing;
    }
    return result;
}

BoardColumns BoardColumns::forNotes(const std::vector<NoteEntry>& notes, TextSize size, const BoardGrid& grid)
{
    return forListing(notes, std::nullopt, size, grid);
}

BoardColumns BoardColumns::forListing(const std::vector<NoteEntry>& notes, const std::optional<TodayRow>& today,
                                      TextSize size, const BoardGrid& grid)
{
    std::vector<double> heights;
    heights.reserve(notes.size() + 1);
    if (today) {
        if (const NoteEntry* entry = today->entry())
            heights.push_back(cardHeight(*entry, size, grid));
        else
            heights.push_back(BoardCards::startCardHeight(size));
    }
    for (const NoteEntry& note : notes)
        heights.push_back(cardHeight(note, size, grid));
    return distributing(heights, grid);
}

std::optional<std::int64_t> BoardColumns::move(std::int64_t index, BoardMove m) const
{
    for (size_t c = 0; c < cards.size(); ++c) {
        const std::vector<std::int64_t>& column = cards[c];
        const auto found = std::find(column.begin(), column.end(), index);
        if (found == column.end())
            continue;
        const auto j = static_cast<size_t>(found - column.begin());
        switch (m) {
        case BoardMove::up:
            return j == 0 ? std::nullopt : std::optional(column[j - 1]);
        case BoardMove::down:
            return j + 1 >= column.size() ? std::nullopt : std::optional(column[j + 1]);
        case BoardMove::left:
        case BoardMove::right: {
            if (m == BoardMove::left ? c == 0 : c + 1 >= cards.size())
                return std::nullopt;
            const std::vector<std::int64_t>& beside = cards[m == BoardMove::left ? c - 1 : c + 1];
            // A board with fewer cards than columns has empty columns on the right.
            if (beside.empty())
                return std::nullopt;
            // Nearest by card index, the topmost of equals. Unsigned, so that no pair of
            // indices can overflow.
            const auto distance = [index](std::int64_t other) {
                const auto a = static_cast<std::uint64_t>(other), b = static_cast<std::uint64_t>(index);
                return other > index ? a - b : b - a;
            };
            // From card 4 beside 1, 3 and 5 the distances are 3, 1 and 1, so the focus goes to 3.
            std::int64_t best = beside.front();
            for (std::int64_t candidate : beside)
                if (distance(candidate) < distance(best))
                    best = candidate;
            return best;
        }
        }
    }
    // An index that is in no column has no neighbour.
    return std::nullopt;
}

}  // namespace pennwick
