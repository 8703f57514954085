#pragma once

#include "core/markdown/MarkdownBlock.h"
#include "core/text/Hashing.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pennwick {

// A run of a long table's body rows, shown as a piece of its own.
struct TableRun {
    struct Rows {
        std::int64_t lower = 0;
        std::int64_t upper = 0;  // past the run's last row
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    std::shared_ptr<const MarkdownTable> table;  // the whole table, shared with its block
    Rows rows;                                   // indexes into the table's rows
    bool showsHeader = false;                    // only the first run

    friend bool operator==(const TableRun& a, const TableRun& b);
};

// One piece of the reading view's lazy list: a whole block, or a run of at most
// `runLength` rows of a long table.
struct ReadingPiece {
    class Part {
    public:
        enum class Kind : std::uint8_t { tableRows, block };

        static Part tableRows(TableRun run) { return Part(Kind::tableRows, std::move(run)); }
        static Part block() { return Part(Kind::block, {}); }

        Kind kind() const { return kind_; }
        // The run of a `tableRows` part; null for a whole block.
        const TableRun* run() const { return kind_ == Kind::tableRows ? &run_ : nullptr; }

        friend bool operator==(const Part& a, const Part& b)
        {
            return a.kind_ == b.kind_ && (a.kind_ == Kind::block || a.run_ == b.run_);
        }

    private:
        Part(Kind k, TableRun r) : kind_(k), run_(std::move(r)) {}
        Kind kind_;
        TableRun run_;
    };

    struct ID {
        std::int64_t block = 0;  // the block's id
        std::int64_t part = 0;   // 0 for a whole block and a table's first run, then 1, 2, ...
        std::size_t hash() const { return Hasher().add(std::hash<std::int64_t>{}(block)).add(std::hash<std::int64_t>{}(part)).result(); }
        friend bool operator==(const ID&, const ID&) = default;
    };

    // Tables of more body rows than this are cut into runs of this many.
    static constexpr std::int64_t runLength = 200;

    MarkdownBlock block;  // for a table run, the whole table block
    Part part = Part::block();
    ID id;
    BlockSpacing spacing = BlockSpacing::paragraph;

    // The pieces of the blocks, in order; blocks handed over move into their pieces.
    static std::vector<ReadingPiece> pieces(const std::vector<MarkdownBlock>& blocks);
    static std::vector<ReadingPiece> pieces(std::vector<MarkdownBlock>&& blocks);
    // Every table of more than `runLength` body rows, by block id, so that all its runs can
    // share one measure of its columns.
    static std::unordered_map<std::int64_t, std::shared_ptr<const MarkdownTable>> longTables(
        const std::vector<MarkdownBlock>& blocks);

    friend bool operator==(const ReadingPiece&, const ReadingPiece&) = default;
};

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::ReadingPiece::ID);
