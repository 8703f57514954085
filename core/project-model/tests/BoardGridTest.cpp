#include "core/project-model/BoardGrid.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace pennwick;

namespace {

NoteEntry entry(const QString& filename, NotePreview preview)
{
    return NoteEntry(NotePath(FolderPath::root(), filename), Instant::fromSeconds(1), std::nullopt, std::move(preview),
                     NoteColor::none);
}

// The grid of a board 1,000 points wide: four columns of 226.
const BoardGrid wideBoard = BoardGrid::make(952, 200, 16);

}  // namespace

TEST(BoardGrid, FitsColumnsToTheWidth)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width;
        BoardGrid expected;
    } cases[] = {
        {952, {4, 226, 16, 952}},
        {100, {1, 100, 16, 100}},  // narrower than a column: one column of the usable width
        {0, {1, 0, 16, 0}},
        {-30, {1, 0, 16, 0}},
        {inf, {1, 200, 16, 200}},  // no usable width: one column of the minimum
        {nan, {1, 200, 16, 200}},
        {1e9, {100, (1e9 - 16 * 99) / 100, 16, 1e9}},
        {DBL_MAX, {100, (DBL_MAX - 16 * 99) / 100, 16, DBL_MAX}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardGrid::make(c.width, 200, 16), c.expected) << c.width;
}

TEST(BoardColumns, EstimatesCardHeights)
{
    const QString thirtyCharacters(30, u'x');
    const QString sixtyCharacters(60, u'x');
    struct Case {
        const char* why;
        NoteEntry note;
        TextSize size;
        BoardGrid grid;
        double expected;
    } cases[] = {
        {"short title, empty excerpt", entry(u"a.md"_qs, NotePreview::text({})), TextSize::medium, wideBoard, 62},
        {"scaled down", entry(u"a.md"_qs, NotePreview::text({})), TextSize::small, wideBoard, 32 + 0.9 * 30},
        {"not downloaded", entry(u"a.md"_qs, NotePreview::cloudOnly()), TextSize::medium, wideBoard, 36 + 16 + 28},
        {"unreadable", entry(u"a.md"_qs, NotePreview::unreadable()), TextSize::large, wideBoard,
         36 + 1.25 * (16 + 28)},
        // 186 / 7 gives 26 title characters a line: 30 need two lines, 60 still count two.
        {"title wraps", entry(thirtyCharacters + u".md"_qs, NotePreview::text({})), TextSize::medium, wideBoard,
         32 + 32 + 14},
        {"title lines stop at two", entry(sixtyCharacters + u".md"_qs, NotePreview::text({})), TextSize::medium,
         wideBoard, 32 + 32 + 14},
        // 202 / 6 gives 33 excerpt characters a line.
        {"excerpt wraps", entry(u"a.md"_qs, NotePreview::text(QString(34, u'y'))), TextSize::medium, wideBoard,
         36 + 16 + 3 * 14},
        {"empty lines count", entry(u"a.md"_qs, NotePreview::text(u"one\n\nthree"_qs)), TextSize::medium, wideBoard,
         36 + 16 + 4 * 14},
        {"a carriage return and line feed do not split", entry(u"a.md"_qs, NotePreview::text(u"one\r\ntwo"_qs)),
         TextSize::medium, wideBoard, 36 + 16 + 2 * 14},
        {"nine lines count eight", entry(u"a.md"_qs, NotePreview::text(u"1\n2\n3\n4\n5\n6\n7\n8\n9"_qs)),
         TextSize::medium, wideBoard, 36 + 16 + 9 * 14},
        {"an emoji is one character of one title line", entry(QStringLiteral(u"\U0001F469\u200D\U0001F4BB.md"), NotePreview::text({})),
         TextSize::medium, BoardGrid::make(24 + 16 + 7, 24 + 16 + 7, 0), 62},
        // With no width every card has an inner width of 1 and one character a line.
        {"no width", entry(u"abc.md"_qs, NotePreview::text(u"xy"_qs)), TextSize::medium, BoardGrid::make(0, 200, 16),
         36 + 32 + 3 * 14},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BoardColumns::cardHeight(c.note, c.size, c.grid), c.expected) << c.why;
}

TEST(BoardColumns, DistributesToTheShortestColumn)
{
    const BoardGrid three = BoardGrid::make(3 * 200 + 2 * 16, 200, 16);
    ASSERT_EQ(three.columns, 3);
    struct Case {
        std::vector<double> heights;
        std::vector<std::vector<std::int64_t>> expected;
    } cases[] = {
        {{}, {{}, {}, {}}},
        {{10, 10, 10, 10, 10}, {{0, 3}, {1, 4}, {2}}},  // equal heights fill rows left to right
        {{100, 10, 10, 10, 10}, {{0}, {1, 3}, {2, 4}}},
        {{10, 100, 10, 10}, {{0, 3}, {1}, {2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardColumns::distributing(c.heights, three).cards, c.expected);
}

TEST(BoardColumns, TodayCardComesFirstWithItsOwnHeight)
{
    const BoardGrid two = BoardGrid::make(2 * 200 + 16, 200, 16);
    const std::vector<NoteEntry> notes{entry(u"a.md"_qs, NotePreview::text({})), entry(u"b.md"_qs, NotePreview::text({}))};

    // The start card (58) is shorter than the first note (62): the second note goes under it.
    EXPECT_EQ(BoardColumns::forListing(notes, TodayRow::start(), TextSize::medium, two).cards,
              (std::vector<std::vector<std::int64_t>>{{0, 2}, {1}}));
    // Today's note with a long excerpt is measured like any note.
    const TodayRow tall = TodayRow::note(entry(u"2024-03-05.md"_qs, NotePreview::text(u"1\n2\n3\n4"_qs)));
    EXPECT_EQ(BoardColumns::forListing(notes, tall, TextSize::medium, two).cards,
              (std::vector<std::vector<std::int64_t>>{{0}, {1, 2}}));
    EXPECT_EQ(BoardColumns::forNotes(notes, TextSize::medium, two).cards,
              (std::vector<std::vector<std::int64_t>>{{0}, {1}}));
}

TEST(BoardColumns, MovesTheFocusBetweenCards)
{
    const BoardColumns board{{{0, 3, 6}, {1, 4}, {2, 5}, {}}};
    struct Case {
        std::int64_t from;
        BoardMove move;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {3, BoardMove::up, 0},
        {0, BoardMove::up, std::nullopt},
        {3, BoardMove::down, 6},
        {6, BoardMove::down, std::nullopt},
        {4, BoardMove::left, 3},  // nearest index, not nearest place
        {4, BoardMove::right, 5},
        {0, BoardMove::left, std::nullopt},
        {5, BoardMove::right, std::nullopt},  // the column to the right is empty
        {9, BoardMove::down, std::nullopt},   // not on the board
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.move(c.from, c.move), c.expected) << c.from << " " << static_cast<int>(c.move);

    // Two cards equally near: the topmost wins.
    EXPECT_EQ((BoardColumns{{{2}, {1, 3}}}.move(2, BoardMove::right)), 1);
    // Indices at the ends of the range do not overflow.
    const auto lowest = std::numeric_limits<std::int64_t>::min(), highest = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ((BoardColumns{{{lowest}, {highest, 0}}}.move(lowest, BoardMove::right)), 0);
}

TEST(BoardGrid, MarqueeHitsOverlappingFramesOnly)
{
    using Frame = BoardGrid::Frame;
    const std::vector<Frame> frames{{0, 0, 10, 10}, {20, 0, 10, 10}, {0, 20, 10, 10}};
    struct Case {
        Frame marquee;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {Frame::spanning(5, 5, 25, 25), {0, 1, 2}},
        {Frame::spanning(25, 5, 5, 25), {0, 1, 2}},  // dragged up and left
        {{10, 0, 10, 30}, {}},                      // touches edges only
        {{0, 10, 30, 10}, {}},
        {{9, 9, 1, 1}, {0}},
        {{0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardGrid::framesHit(frames, c.marquee), c.expected);
    EXPECT_EQ(Frame::spanning(30, 40, 10, 5), (Frame{10, 5, 20, 35}));
}
