/*
 * Checks how blocks become the pieces that the reading view shows: a table of more than 200 rows
 * is cut into runs, and other blocks stay whole. The tests build blocks by hand or parse them from
 * a note, pass them through ReadingPiece::pieces and reduce the result to Shape values that are
 * easy to compare and print. They also check that longTables finds just the tables that were cut,
 * keyed by block id, and how a table gives its columns as plain text.
 */
#include "core/markdown/ReadingPiece.h"
#include "testing/QtPrinters.h"
#include "testing/ReadingPrinters.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace pennwick;

namespace {

MarkdownBlock tableBlock(std::int64_t id, std::int64_t rows, BlockSpacing spacing)
{
    MarkdownTable table;
    table.header = {AttributedText(u"h"_qs)};
    // Each row holds its own number, so no two rows of the table are equal.
    for (std::int64_t r = 0; r < rows; ++r)
        table.rows.push_back({AttributedText(QString::number(r))});
    MarkdownBlock block;
    block.id = id;
    block.kind = MarkdownBlock::Kind::table(std::move(table));
    block.spacing = spacing;
    return block;
}

MarkdownBlock paragraphBlock(std::int64_t id, BlockSpacing spacing)
{
    MarkdownBlock block;
    block.id = id;
    block.text = AttributedText(u"p"_qs);
    block.spacing = spacing;
    return block;
}

// The part of a piece that cutting decides: its id, its rows, whether it repeats the header, and
// its spacing. The block's content is left out and has to be compared separately.
struct Shape {
    std::int64_t block;
    std::int64_t part;
    std::optional<TableRun::Rows> rows;  // none for a whole block
    bool showsHeader;
    BlockSpacing spacing;
    friend bool operator==(const Shape&, const Shape&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shape& s)
    {
        os << "(" << s.block << "." << s.part << " " << s.spacing;
        if (s.rows)
            os << " rows " << s.rows->lower << "..<" << s.rows->upper << (s.showsHeader ? " header" : "");
        return os << ")";
    }
};

std::vector<Shape> shapes(const std::vector<ReadingPiece>& pieces)
{
    std::vector<Shape> result;
    for (const ReadingPiece& p : pieces) {
        const TableRun* run = p.part.run();
        // For a whole block, showsHeader is false simply because there is no run to ask; it does
        // not mean that a whole table hides its header.
        result.push_back({p.id.block, p.id.part, run ? std::optional(run->rows) : std::nullopt,
                          run && run->showsHeader, p.spacing});
    }
    return result;
}

using S = BlockSpacing;

}  // namespace

TEST(ReadingPiece, CutsLongTablesIntoRunsOfTwoHundredRows)
{
    struct Case {
        std::int64_t rows;
        std::vector<Shape> pieces;
    };
    // The counts sit on both sides of each limit. 200 rows still make one whole piece, while 201
    // give rows 0 to 199 and a second run with row 200 alone. Only the first run shows the header
    // and keeps the table's own spacing; later ones get row spacing, so that they join on to the
    // run above.
    const std::vector<Case> cases{
        {0, {{4, 0, std::nullopt, false, S::paragraph}}},
        {200, {{4, 0, std::nullopt, false, S::paragraph}}},
        {201, {{4, 0, TableRun::Rows{0, 200}, true, S::paragraph}, {4, 1, TableRun::Rows{200, 201}, false, S::row}}},
        {400, {{4, 0, TableRun::Rows{0, 200}, true, S::paragraph}, {4, 1, TableRun::Rows{200, 400}, false, S::row}}},
        {401,
         {{4, 0, TableRun::Rows{0, 200}, true, S::paragraph},
          {4, 1, TableRun::Rows{200, 400}, false, S::row},
          {4, 2, TableRun::Rows{400, 401}, false, S::row}}},
    };
    for (const Case& c : cases) {
        const std::vector<MarkdownBlock> blocks{tableBlock(4, c.rows, S::paragraph)};
        EXPECT_EQ(shapes(ReadingPiece::pieces(blocks)), c.pieces) << c.rows;
        EXPECT_EQ(ReadingPiece::longTables(blocks).size(), c.rows > 200 ? 1u : 0u) << c.rows;
    }
    EXPECT_TRUE(ReadingPiece::pieces({}).empty());
    EXPECT_TRUE(ReadingPiece::longTables({}).empty());
}

TEST(ReadingPiece, KeepsTheBlocksAroundLongTables)
{
    // Long tables stand between other blocks here, with a loose id and a gap in the ids, to show
    // that order, ids and spacing pass through unchanged. Table 5 has only 3 rows, so it stays
    // whole and is absent from longTables.
    const std::vector<MarkdownBlock> blocks{paragraphBlock(1, S::none), tableBlock(2, 250, S::paragraph),
                                            paragraphBlock(-1, S::item), tableBlock(3, 201, S::item),
                                            tableBlock(5, 3, S::paragraph)};
    const std::vector<ReadingPiece> pieces = ReadingPiece::pieces(blocks);
    EXPECT_EQ(shapes(pieces), (std::vector<Shape>{{1, 0, std::nullopt, false, S::none},
                                                  {2, 0, TableRun::Rows{0, 200}, true, S::paragraph},
                                                  {2, 1, TableRun::Rows{200, 250}, false, S::row},
                                                  {-1, 0, std::nullopt, false, S::item},
                                                  {3, 0, TableRun::Rows{0, 200}, true, S::item},
                                                  {3, 1, TableRun::Rows{200, 201}, false, S::row},
                                                  {5, 0, std::nullopt, false, S::paragraph}}));
    // Every run of a table shows the whole table block; the runs share one table.
    EXPECT_EQ(pieces[2].block, blocks[1]);
    EXPECT_EQ(pieces[1].part.run()->table, pieces[2].part.run()->table);

    const auto tables = ReadingPiece::longTables(blocks);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.at(2)->rows.size(), 250u);
    // This compares addresses, not contents: the map must share the block's own table, and an
    // equal copy would fail.
    EXPECT_EQ(tables.at(3).get(), blocks[3].kind.table());

    // The runs of one table have the same block number, so the part number has to count in both
    // the equality and the hash of an id.
    std::unordered_set<ReadingPiece::ID> ids;
    for (const ReadingPiece& p : pieces)
        EXPECT_TRUE(ids.insert(p.id).second);
}

TEST(MarkdownTable, GivesPlainTextsOfAColumn)
{
    AttributedText styled;
    styled.append(u"bold", {InlineIntent::stronglyEmphasized, {}, {}});
    styled.append(u" link", {{}, u"x"_qs, {}});
    MarkdownTable table;
    table.header = {AttributedText(u"a"_qs), styled};
    // The rows differ in length on purpose: one has a cell more than the header, one lacks its
    // second cell and one is empty.
    table.rows = {{AttributedText(u"1"_qs), styled, AttributedText(u"extra"_qs)}, {AttributedText(u"2"_qs)}, {}};
    EXPECT_EQ(table.headerText(1), u"bold link"_qs);
    EXPECT_EQ(table.headerText(2), std::nullopt);
    // One text comes back per row, so that an index into the column is also a row index; a missing
    // cell gives an empty text. Styling and links are dropped.
    EXPECT_EQ(table.columnTexts(1), (std::vector<QString>{u"bold link"_qs, QString(), QString()}));
    // The header has no column 2, yet the rows are still read there.
    EXPECT_EQ(table.columnTexts(2), (std::vector<QString>{u"extra"_qs, QString(), QString()}));
}

TEST(ReadingPiece, CutsAParsedTableOfAnyLength)
{
    QString note = u"# Log\n\n| n | v |\n|--:|---|\n"_qs;
    for (int r = 0; r < 450; ++r)
        note += QStringLiteral("| %1 | x |\n").arg(r);
    const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(note, FolderPath());
    const std::vector<ReadingPiece> pieces = ReadingPiece::pieces(blocks);
    // The heading takes id 1 and the table id 2. The 450 rows split into 200, 200 and 50.
    EXPECT_EQ(shapes(pieces), (std::vector<Shape>{{1, 0, std::nullopt, false, S::none},
                                                  {2, 0, TableRun::Rows{0, 200}, true, S::paragraph},
                                                  {2, 1, TableRun::Rows{200, 400}, false, S::row},
                                                  {2, 2, TableRun::Rows{400, 450}, false, S::row}}));
    const MarkdownTable& table = *ReadingPiece::longTables(blocks).at(2);
    EXPECT_EQ(table.columns.front(), MarkdownTable::Alignment::trailing);
    // Rows count from 0, so index 449 is the last one, well past the first run: the long table
    // holds all the rows.
    EXPECT_EQ(table.columnTexts(0)[449], u"449"_qs);
}
