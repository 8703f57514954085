#pragma once

#include "core/markdown/BlockMap.h"
#include "core/markdown/CodeFence.h"
#include "core/markdown/UnitRange.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The live editor's Markdown dialect: what each range of one line is, computed a line at
// a time while the user types. It is neither the excerpt cleaner's nor the reading
// view's parser, and deliberately shares no rules with them.
namespace pennwick {

// One styled range of one line; offsets are UTF-16 units from the line's start.
struct MarkdownStyle {
    class Kind {
    public:
        enum class Case : std::uint8_t {
            heading,
            taskBox,
            strong,
            emphasis,
            strikethrough,
            code,
            codeBlock,
            tableRow,
            linkText,
            linkAddress,
            link,
            wikiLink,
            markup,  // the markup characters themselves, dimmed or hidden
            // The last style, for checks that every style is declared.
            last = markup,
        };

        static constexpr Kind heading(HeadingLevel level) { return {Case::heading, std::uint8_t(level)}; }
        static constexpr Kind taskBox(bool isDone) { return {Case::taskBox, std::uint8_t(isDone)}; }
        static constexpr Kind strong() { return {Case::strong, 0}; }
        static constexpr Kind emphasis() { return {Case::emphasis, 0}; }
        static constexpr Kind strikethrough() { return {Case::strikethrough, 0}; }
        static constexpr Kind code() { return {Case::code, 0}; }
        static constexpr Kind codeBlock() { return {Case::codeBlock, 0}; }
        static constexpr Kind tableRow() { return {Case::tableRow, 0}; }
        static constexpr Kind linkText() { return {Case::linkText, 0}; }
        static constexpr Kind linkAddress() { return {Case::linkAddress, 0}; }
        static constexpr Kind link() { return {Case::link, 0}; }
        static constexpr Kind wikiLink() { return {Case::wikiLink, 0}; }
        static constexpr Kind markup() { return {Case::markup, 0}; }

        constexpr Case styleCase() const { return case_; }
        std::optional<HeadingLevel> headingLevel() const
        {
            return case_ == Case::heading ? std::optional(HeadingLevel(payload_)) : std::nullopt;
        }
        // Whether a task box is ticked; none for other kinds.
        std::optional<bool> isDone() const
        {
            return case_ == Case::taskBox ? std::optional(payload_ != 0) : std::nullopt;
        }

        friend constexpr bool operator==(const Kind&, const Kind&) = default;

    private:
        constexpr Kind(Case c, std::uint8_t payload) : case_(c), payload_(payload) {}
        Case case_;
        std::uint8_t payload_;
    };

    // What a style is, without its heading level or tick: `MarkdownStyle::Case::heading`.
    using Case = Kind::Case;

    Kind kind;
    UnitRange range;

    friend bool operator==(const MarkdownStyle&, const MarkdownStyle&) = default;

    // The styles of one line (its line break included or not), in the order they are found:
    // prefix styles, escapes and code, links and wiki links as the walk meets them, then
    // each pair of emphasis delimiters as it resolves.
    static std::vector<MarkdownStyle> styles(QStringView line, const std::optional<CodeFence>& fence, LineRole role);
    static std::vector<MarkdownStyle> styles(QStringView line, const std::optional<CodeFence>& fence);
    // With the context's fence and role; the role above plays no part.
    static std::vector<MarkdownStyle> styles(QStringView line, const LineContext& context);
};

// Character classes of the editor's dialect. A unit of std::nullopt is the line's edge.
namespace MarkdownLine {
// The edge; tab, LF, CR, space; from U+0080 a White_Space unit. Never a surrogate.
bool isWhitespace(std::optional<char16_t> unit);
// The ASCII punctuation characters; from U+0080 a unit of category P*. Never the edge
// or a surrogate; symbols are not punctuation.
bool isPunctuation(std::optional<char16_t> unit);
bool isAsciiPunctuation(char16_t unit);
// After at most 3 spaces a '*', '-' or '_', then up to `end` only that character, spaces
// and tabs, with at least 3 of the character.
bool isThematicBreak(QStringView units, qsizetype start, qsizetype end);
// The line without the LF, CR and U+2029 units at its end, however many.
QStringView withoutLineBreaks(QStringView line);
// The line (without its line break) as the closing fence line of `open`: the same
// character, a run at least as long, no info string.
std::optional<CodeFence::Line> closingFence(QStringView line, const CodeFence& open);
}  // namespace MarkdownLine

// Where a line's text starts after its quote, heading or list markup.
struct LinePrefix {
    qsizetype quoteLevel = 0;
    bool isHeading = false;
    qsizetype prefixLength = 0;
    qsizetype contentStart = 0;
    qsizetype contentEnd = 0;
    friend bool operator==(const LinePrefix&, const LinePrefix&) = default;
};

// The working state of styling one line.
class InlineScanner {
public:
    // One run of emphasis delimiters.
    struct Delimiter {
        char16_t character = u'*';
        qsizetype start = 0;   // first delimiter not yet used
        qsizetype count = 0;   // delimiters not yet used
        qsizetype length = 0;  // the run as found
        bool canOpen = false;
        bool canClose = false;
    };

    // `units` is the whole line, its line break included; it must outlive the scanner.
    explicit InlineScanner(QStringView units);

    // Quote markers, then a thematic break, an ATX heading or a list marker with its task box.
    LinePrefix scanPrefix(qsizetype end);
    // Escapes and code spans, links, wiki links and emphasis over start ..< end.
    void scanSpan(qsizetype start, qsizetype end);
    void scanSetextHeading(HeadingLevel level, qsizetype end);
    void scanTableRow(qsizetype end);

    const std::vector<MarkdownStyle>& styles() const { return styles_; }
    std::vector<MarkdownStyle> takeStyles() { return std::move(styles_); }
    // Units of escapes and code spans, invisible to every later rule.
    bool isTaken(qsizetype offset) const;

private:
    void add(MarkdownStyle::Kind kind, qsizetype lower, qsizetype upper);
    void scanEscapesAndCode(qsizetype start, qsizetype end);
    void pairBrackets(qsizetype start, qsizetype end);
    bool scanWikiLink(qsizetype& s, qsizetype end);
    bool scanLink(qsizetype& s, qsizetype end);
    std::optional<Delimiter> delimiterRun(qsizetype s, qsizetype start, qsizetype end) const;
    void collectDelimiters(qsizetype start, qsizetype end, std::vector<Delimiter>& into) const;
    void resolve(std::vector<Delimiter>& delimiters);

    char16_t at(qsizetype i) const { return units_[i].unicode(); }

    QStringView units_;
    std::vector<MarkdownStyle> styles_;
    std::vector<char> taken_;  // made by the first span scan
    std::vector<qsizetype> partner_;  // an untaken '[' or '(' to its closer, else -1
};

}  // namespace pennwick
