#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/StartList.h"
#include "core/text/ParagraphRange.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pennwick {

enum class HeadingLevel : std::int64_t { h1 = 1, h2, h3, h4, h5, h6 };

namespace HeadingLevels {
const std::array<HeadingLevel, 6>& allCases();
std::optional<HeadingLevel> fromRaw(std::int64_t raw);  // 1 to 6, else none
inline std::int64_t raw(HeadingLevel level) { return static_cast<std::int64_t>(level); }
// Any heading level number onto a case: below 2 is h1, 7 or more is h6.
HeadingLevel clamped(std::int64_t number);
}  // namespace HeadingLevels

// What a line is, as far as its neighbours decide it.
class LineRole {
public:
    enum class Kind : std::uint8_t { frontMatter, setextHeading, table, plain, setextUnderline };
    enum class FrontMatterPart : std::uint8_t { opening, property, closing };
    enum class TablePart : std::uint8_t { header, delimiter, row };

    constexpr LineRole() = default;  // plain
    static constexpr LineRole frontMatter(FrontMatterPart p) { return {Kind::frontMatter, std::uint8_t(p)}; }
    // Only h1 (equals signs) and h2 (hyphens) occur.
    static constexpr LineRole setextHeading(HeadingLevel l) { return {Kind::setextHeading, std::uint8_t(l)}; }
    static constexpr LineRole table(TablePart p) { return {Kind::table, std::uint8_t(p)}; }
    static constexpr LineRole plain() { return {}; }
    static constexpr LineRole setextUnderline() { return {Kind::setextUnderline, 0}; }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isPlain() const { return kind_ == Kind::plain; }
    std::optional<FrontMatterPart> frontMatterPart() const
    {
        return kind_ == Kind::frontMatter ? std::optional(FrontMatterPart(payload_)) : std::nullopt;
    }
    std::optional<HeadingLevel> headingLevel() const
    {
        return kind_ == Kind::setextHeading ? std::optional(HeadingLevel(payload_)) : std::nullopt;
    }
    std::optional<TablePart> tablePart() const
    {
        return kind_ == Kind::table ? std::optional(TablePart(payload_)) : std::nullopt;
    }

    friend constexpr bool operator==(const LineRole&, const LineRole&) = default;

private:
    constexpr LineRole(Kind k, std::uint8_t p) : kind_(k), payload_(p) {}
    Kind kind_ = Kind::plain;
    std::uint8_t payload_ = 0;
};

// What the styler needs to know of one line beyond its own text.
struct LineContext {
    std::optional<CodeFence> fence;  // the fence open at the line's start
    LineRole role;
    LineRole roleAbove;  // the block map leaves it plain; the styler fills it in
    friend bool operator==(const LineContext&, const LineContext&) = default;
};

// One line of a stretch of text. Indices are into `units`, the whole stretch.
struct BlockLine {
    enum class ListItem : std::uint8_t { none, interrupting, notInterrupting };

    QStringView units;
    qsizetype start = 0;
    qsizetype end = 0;     // before the line end
    qsizetype next = 0;    // the next line's start, at most units.size()
    qsizetype words = 0;   // first unit that is neither space nor tab, else end
    qsizetype indent = 0;  // width of the leading spaces and tabs (tab stops of 4)

    // The line that starts at `start`; it ends at LF, CR, CR LF or U+2029.
    BlockLine(QStringView units, qsizetype start);

    bool isBlank() const { return words == end; }
    bool isFence() const;
    bool isATXHeading() const;
    bool isThematicBreak() const;
    std::optional<HeadingLevel> setextLevel() const;
    ListItem listItemKind() const;
    bool startsOtherBlock() const;
    // The column count of a table delimiter row.
    std::optional<qsizetype> delimiterColumns() const;
};

// The roles of a note's lines, kept sparse (plain lines have no entry) and brought up
// to date after each edit by re-reading a bounded stretch around it.
class BlockMap {
public:
    struct Entry {
        qsizetype start = 0;  // the line's start
        LineRole role;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // How many paragraphs an update reads before and after the edited ones.
    static constexpr qsizetype readingBudget = 1001;

    BlockMap() = default;
    explicit BlockMap(QStringView text);

    // The context of the line that starts at `location`.
    LineContext context(qsizetype location) const;

    // Brings the map up to date after an edit that changed characters: `text` is the new
    // text, `edited` the replaced range in it, `delta` the change in length. Returns the
    // further text, beyond the edited paragraphs, whose role or fence changed.
    std::optional<text::TextRange> update(QStringView text, text::TextRange edited, qsizetype delta);

    const FenceMap& fences() const { return fences_; }
    std::vector<Entry> entries() const { return entries_.toVector(); }
    const std::optional<text::TextRange>& frontMatter() const { return frontMatter_; }
    // Lines the last update re-read; 0 after a full build.
    qsizetype linesRead() const { return linesRead_; }

    friend bool operator==(const BlockMap& a, const BlockMap& b)
    {
        return a.fences_ == b.fences_ && a.frontMatter_ == b.frontMatter_ && a.entries_ == b.entries_;
    }

private:
    // Where re-reading starts before the paragraph at `location`, and where it ends after
    // `from`; both walk at most the reading budget of paragraphs.
    qsizetype readingStart(QStringView text, qsizetype location) const;
    qsizetype readingEnd(QStringView text, qsizetype from, qsizetype editEnd, bool& budgetSpent) const;

    FenceMap fences_;
    StartList<Entry> entries_;
    std::optional<text::TextRange> frontMatter_;
    qsizetype linesRead_ = 0;
};

// Reads a stretch of lines in order and collects the roles they take. It keeps a
// reference to `fences`, which must outlive it.
class BlockReader {
public:
    BlockReader(QStringView units, qsizetype offset, const FenceMap& fences, std::optional<text::TextRange> frontMatter);

    void read(const BlockLine& line);
    // Reads every line of the stretch.
    void readAll();

    const std::vector<BlockMap::Entry>& entries() const { return entries_; }
    std::vector<BlockMap::Entry>& entries() { return entries_; }
    qsizetype lines() const { return lines_; }
    // The first remembered line of the paragraph still open after the last line.
    std::optional<qsizetype> openParagraphFirst() const;

private:
    struct Open {
        enum class Kind : std::uint8_t { paragraph, table, nothing };
        Kind kind = Kind::nothing;
        qsizetype first = 0;  // paragraph: index of its oldest remembered line
        qsizetype count = 0;  // paragraph: remembered lines; table: 1 + body rows
        BlockLine last{{}, 0};
        bool canTakeShape = false;
    };

    void startBlock(const BlockLine& line);
    void add(qsizetype index, LineRole role);

    QStringView units_;
    qsizetype offset_ = 0;
    const FenceMap& fences_;
    std::optional<text::TextRange> frontMatter_;
    std::vector<BlockMap::Entry> entries_;
    qsizetype lines_ = 0;
    Open open_;
};

}  // namespace pennwick
