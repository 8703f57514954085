#include "core/markdown/TableScrolls.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using Band = TableScrolls::Band;

// A column whose text ends at 600: a narrow table, a table 300 too wide in two runs (a long
// table), and a table 100 too wide further down.
TableScrolls column()
{
    TableScrolls scrolls;
    scrolls.lay({{1, 0, 40, 24, 200}, {2, 60, 100, 24, 876}, {2, 100, 140, 24, 876}, {3, 200, 260, 48, 652}}, 600);
    return scrolls;
}

}  // namespace

TEST(TableScrolls, OnlyTablesPastTheColumnAreWide)
{
    const TableScrolls scrolls = column();
    ASSERT_EQ(scrolls.wide().size(), 3u);
    EXPECT_EQ(scrolls.overflow(1), 0);
    EXPECT_EQ(scrolls.overflow(2), 300);
    EXPECT_EQ(scrolls.overflow(3), 100);
    EXPECT_FALSE(scrolls.at(20));
    EXPECT_EQ(scrolls.at(120)->table, 2);
    EXPECT_FALSE(scrolls.at(150));
}

TEST(TableScrolls, EachTableScrollsAloneWithinItsOverflow)
{
    struct Case {
        double by;
        double two;
        bool moved;
    };
    for (const Case& c : {Case{120, 120, true}, Case{1000, 300, true}, Case{-5, 0, false}, Case{0, 0, false}}) {
        TableScrolls scrolls = column();
        EXPECT_EQ(scrolls.scrollBy(2, c.by), c.moved) << c.by;
        EXPECT_EQ(scrolls.offset(2), c.two) << c.by;
        // Both runs of the long table move; nothing else does.
        EXPECT_EQ(scrolls.offsetAt(80), c.two);
        EXPECT_EQ(scrolls.offsetAt(120), c.two);
        EXPECT_EQ(scrolls.offsetAt(20), 0);
        EXPECT_EQ(scrolls.offsetAt(150), 0);
        EXPECT_EQ(scrolls.offsetAt(230), 0);
    }
    TableScrolls scrolls = column();
    EXPECT_FALSE(scrolls.scrollBy(1, 50)) << "a table that fits does not scroll";
    EXPECT_EQ(scrolls.offset(1), 0);
}

TEST(TableScrolls, ATableKeepsItsOffsetAsFarAsItStillReaches)
{
    TableScrolls scrolls = column();
    scrolls.scrollTo(2, 250);
    scrolls.scrollTo(3, 80);
    // Read again at a wider column: table 2 reaches 100 past it, table 3 fits.
    scrolls.lay({{2, 60, 100, 24, 876}, {3, 200, 260, 48, 652}}, 800);
    EXPECT_EQ(scrolls.offset(2), 100);
    EXPECT_EQ(scrolls.offset(3), 0);
    EXPECT_EQ(scrolls.offsetAt(230), 0);
    scrolls.reset();
    EXPECT_EQ(scrolls.offset(2), 0);
}

TEST(TableScrolls, TablesAppendedBelowStandAsTheyWouldLaidAllAtOnce)
{
    const std::vector<TableScrolls::Band> above{{1, 0, 40, 24, 200}, {2, 60, 100, 24, 700}};
    // Table 2 goes on in a run below, wider than its first.
    const std::vector<TableScrolls::Band> below{{2, 100, 140, 24, 876}, {3, 200, 260, 48, 652}};
    TableScrolls whole;
    std::vector<TableScrolls::Band> all = above;
    all.insert(all.end(), below.begin(), below.end());
    whole.lay(all, 600);
    TableScrolls appended;
    appended.lay(above, 600);
    // Scrolled before the run below came: as far as the first run reaches, then further.
    appended.scrollTo(2, 250);
    EXPECT_EQ(appended.offset(2), 124);
    appended.append(below);
    EXPECT_EQ(appended.wide(), whole.wide());
    for (std::int64_t table : {1, 2, 3})
        EXPECT_EQ(appended.overflow(table), whole.overflow(table)) << table;
    EXPECT_EQ(appended.offset(2), 124);
    EXPECT_TRUE(appended.scrollTo(2, 300));
    EXPECT_EQ(appended.offset(2), 300);
    EXPECT_EQ(appended.offsetAt(120), 300);
}

TEST(TableScrolls, ACellOutOfViewIsScrolledTheLeastToShow)
{
    struct Case {
        double before;
        double left;
        double right;
        double after;
    };
    // Table 2 shows 576 of its 876 from x 24.
    for (const Case& c : {Case{0, 700, 720, 720 - 600},    // past the right: to its right end
                          Case{0, 300, 320, 0},            // in view: stays
                          Case{200, 100, 120, 100 - 24},   // cut off at the left
                          Case{0, 24, 1000, 0},            // wider than the view: its start
                          Case{0, 880, 900, 300}}) {       // beyond the end: as far as it goes
        TableScrolls scrolls = column();
        scrolls.scrollTo(2, c.before);
        scrolls.reveal(80, c.left, c.right);
        EXPECT_EQ(scrolls.offset(2), c.after) << c.left;
    }
    TableScrolls scrolls = column();
    EXPECT_FALSE(scrolls.reveal(20, 500, 900)) << "off wide tables nothing scrolls";
    EXPECT_EQ(scrolls.offset(1), 0);
}

TEST(TableScrolls, TheThumbShowsWhatPartOfTheTableIsInView)
{
    TableScrolls scrolls = column();
    const Band band = *scrolls.at(80);
    const double shown = 576;
    const double width = shown * shown / 876;
    EXPECT_DOUBLE_EQ(scrolls.thumb(band).width, width);
    EXPECT_DOUBLE_EQ(scrolls.thumb(band).left, 24);
    scrolls.scrollTo(2, 300);
    EXPECT_DOUBLE_EQ(scrolls.thumb(band).left + width, 600);
    // Dragging it back halfway, and past either end.
    EXPECT_DOUBLE_EQ(scrolls.offsetForThumb(band, 24 + (shown - width) / 2), 150);
    EXPECT_EQ(scrolls.offsetForThumb(band, -100), 0);
    EXPECT_EQ(scrolls.offsetForThumb(band, 2000), 300);
}
