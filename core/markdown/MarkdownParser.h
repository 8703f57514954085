#pragma once

#include "core/markdown/AttributedText.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pennwick {

// One block of a parsed note: a paragraph, a heading, a list and its items, a quote, a
// table with its rows and cells, code, HTML or a rule.
struct BlockComponent {
    enum class Kind : std::uint8_t {
        paragraph,
        header,
        codeBlock,
        htmlBlock,
        thematicBreak,
        blockQuote,
        orderedList,
        unorderedList,
        listItem,
        table,
        tableHeaderRow,
        tableRow,
        tableCell,
    };
    enum class Alignment : std::uint8_t { none, left, center, right };

    Kind kind = Kind::paragraph;
    // The index of the enclosing component, -1 for a block of the note itself.
    std::int32_t parent = -1;
    // codeBlock: its language in the parse's `languages`, -1 for none; table: its columns
    // in the parse's `tableColumns`.
    std::int32_t detail = -1;
    // Unique within one parse, from 1 in the order of the text; the same for every run
    // inside the block.
    std::int64_t identity = 0;
    // header: the level; listItem: the ordinal (an ordered list counts on from its start
    // number, a bullet list from 1); tableRow: the body row, from 1; tableCell: the column,
    // from 0.
    std::int64_t number = 0;
};

// A note as the Markdown parser reads it: the characters of each block that holds no
// other block, with their inline attributes and the blocks around them.
struct ParsedMarkdown {
    struct Run {
        AttributedText text;
        std::int32_t block = -1;  // the innermost component, -1 for none
    };

    // The parser's own tree, let go of with the parse and after everything below (members
    // go in reverse order): its many small pieces are released only once the reading blocks
    // are made, so the blocks' large allocations do not first make the allocator sort them.
    std::shared_ptr<void> tree;

    std::vector<BlockComponent> components;
    // In the order of the text, one per block that holds no other block. A block without
    // characters (a rule, an empty heading, cell or list item) has an empty run, so it is
    // never lost.
    std::vector<Run> runs;
    // A fenced code block's language hint: the first word of its info string.
    std::vector<QString> languages;
    // A table's alignment of each column of its delimiter row.
    std::vector<std::vector<BlockComponent::Alignment>> tableColumns;

    std::optional<QString> language(const BlockComponent& codeBlock) const;
    std::vector<BlockComponent::Alignment> columns(const BlockComponent& table) const;
};

// The reading side's Markdown parser: CommonMark with tables and "~~" strikethrough.
//
// Footnote definitions read as the paragraphs they are written as (see plainFootnotes).
// Soft breaks read as a space with the soft-break intent, hard breaks as a line feed with
// the line-break intent. A picture's characters are its alternative text, or U+FFFC when
// it has none, each carrying the picture's address. An HTML block reads as its source
// with the block-HTML intent.
namespace MarkdownParser {

// Larger texts are refused rather than handed to the parser, whose buffers stop at 1 GiB.
inline constexpr qsizetype maxInputBytes = qsizetype(256) << 20;

// None only when the text is beyond what the parser can take.
std::optional<ParsedMarkdown> parse(QStringView text);

// The address of every Markdown picture of a note, in the order of the text. Wiki embeds
// are no Markdown pictures.
std::vector<QString> imageAddresses(QStringView text);

// Where the parser reads code: the lines of every code block (fenced or indented, in a
// quote or a list item as well) and of every HTML block, as ranges of whole lines from a
// line's start to the next line's start, ascending and apart. A line ends at LF, CR or
// CR LF, as the parser ends it. Texts that cannot hold such a block are not parsed.
using LineRanges = std::vector<std::pair<qsizetype, qsizetype>>;
struct CodeView {
    LineRanges lines;
    // Code spans that run over more than one line, from the start of the line they open
    // on to the end of the line they close on. A span on one line is left to the editor's
    // styles of that line, which know it.
    LineRanges wrappedSpans;
};
CodeView code(QStringView text);
// The same, always from the parser's own parse, which `code` spares where fenced blocks at
// the lines' starts are all the code a text can hold.
CodeView parsedCode(QStringView text);
inline LineRanges codeLines(QStringView text) { return code(text).lines; }
// Whether one of the ranges holds the location.
bool holds(const LineRanges& ranges, qsizetype location);
// The part of the line [start, end) of `text` that is code, relative to the line: all of
// it in a code block, the part a wrapped span covers, or none.
std::optional<std::pair<qsizetype, qsizetype>> codeIn(const CodeView& code, QStringView text, qsizetype start,
                                                      qsizetype end);

// The text with every footnote definition ("[^1]: text", a line of its own outside code)
// escaped, so that the parser reads it as the paragraph it is shown as rather than as a
// link reference definition: its text stays and "[^1]" stays plain.
QString plainFootnotes(QStringView text);

// The URL an address of the note names; relative when it has no scheme.
QUrl url(const QString& address);

}  // namespace MarkdownParser

}  // namespace pennwick
