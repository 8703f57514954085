/*
 * Cuts a note's blocks into pieces: one per block, but several runs of rows for a table with more
 * than runLength body rows. The runs share one table and are told apart by their number in the id.
 * The lookup by block id uses the same length test, so it holds just the tables that are cut.
 */
#include "core/markdown/ReadingPiece.h"

namespace pennwick {

namespace {

// The table of a block whose body rows need more than one run.
std::shared_ptr<const MarkdownTable> longTable(const MarkdownBlock& block)
{
    std::shared_ptr<const MarkdownTable> table = block.kind.sharedTable();
    return table && std::int64_t(table->rows.size()) > ReadingPiece::runLength ? table : nullptr;
}

}  // namespace

bool operator==(const TableRun& a, const TableRun& b)
{
    // Runs sharing a table skip the comparison of contents; two null tables are equal.
    const bool sameTable = a.table == b.table || (a.table && b.table && *a.table == *b.table);
    return sameTable && a.rows == b.rows && a.showsHeader == b.showsHeader;
}

std::vector<ReadingPiece> ReadingPiece::pieces(const std::vector<MarkdownBlock>& blocks)
{
    return pieces(std::vector<MarkdownBlock>(blocks));
}

std::vector<ReadingPiece> ReadingPiece::pieces(std::vector<MarkdownBlock>&& blocks)
{
    std::vector<ReadingPiece> pieces;
    pieces.reserve(blocks.size());
    for (MarkdownBlock& block : blocks) {
        const std::shared_ptr<const MarkdownTable> table = longTable(block);
        if (!table) {
            // Read before the block is moved from.
            const ID id{block.id, 0};
            const BlockSpacing spacing = block.spacing;
            pieces.push_back({std::move(block), Part::block(), id, spacing});
            continue;
        }
        const auto count = std::int64_t(table->rows.size());
        // Were runLength 100, 250 rows would give 0 to 100, 100 to 200 and 200 to 250, each end
        // exclusive.
        for (std::int64_t k = 0; k * runLength < count; ++k) {
            const TableRun run{table, {k * runLength, std::min(count, (k + 1) * runLength)}, k == 0};
            // The block is copied, as later runs need it too.
            pieces.push_back({block, Part::tableRows(run), ID{block.id, k}, k == 0 ? block.spacing : BlockSpacing::row});
        }
    }
    return pieces;
}

std::unordered_map<std::int64_t, std::shared_ptr<const MarkdownTable>> ReadingPiece::longTables(
    const std::vector<MarkdownBlock>& blocks)
{
    std::unordered_map<std::int64_t, std::shared_ptr<const MarkdownTable>> tables;
    for (const MarkdownBlock& block : blocks) {
        // If an id came twice, emplace would keep the first table.
        if (std::shared_ptr<const MarkdownTable> table = longTable(block))
            tables.emplace(block.id, std::move(table));
    }
    return tables;
}

}  // namespace pennwick
