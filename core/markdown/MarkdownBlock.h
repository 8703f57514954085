#pragma once

#include "core/markdown/AttributedText.h"
#include "core/markdown/BlockMap.h"
#include "core/markdown/FrontMatter.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pennwick {

struct FolderPath;
struct MarkdownImage;
struct WikiTargets;

// The gap the views lay above a block or piece: 0, 4, 12, 24 and 8 points.
enum class BlockSpacing : std::uint8_t { none, item, paragraph, section, row };

// A table as the reading view shows it. Rows and the header may hold fewer or more cells
// than there are columns; a missing cell reads as empty.
struct MarkdownTable {
    enum class Alignment : std::uint8_t { leading, center, trailing };

    std::vector<Alignment> columns;
    std::vector<AttributedText> header;
    std::vector<std::vector<AttributedText>> rows;

    // The plain text of the header cell in `column`; none past the header's last cell.
    std::optional<QString> headerText(qsizetype column) const;
    // One plain text per body row: its cell in `column`, empty where the row is shorter.
    std::vector<QString> columnTexts(qsizetype column) const;

    friend bool operator==(const MarkdownTable&, const MarkdownTable&) = default;
};

// The marker drawn before the first block of a list item.
class ListMarker {
public:
    enum class Kind : std::uint8_t { number, bullet };

    static ListMarker number(std::int64_t ordinal) { return ListMarker(Kind::number, ordinal); }
    static ListMarker bullet() { return ListMarker(Kind::bullet, 0); }

    Kind kind() const { return kind_; }
    // The item's number in an ordered list; none for a bullet.
    std::optional<std::int64_t> ordinal() const
    {
        return kind_ == Kind::number ? std::optional(ordinal_) : std::nullopt;
    }

    friend bool operator==(const ListMarker&, const ListMarker&) = default;

private:
    ListMarker(Kind k, std::int64_t n) : kind_(k), ordinal_(n) {}
    Kind kind_;
    std::int64_t ordinal_;
};

// A task box of the reading view. `number` counts the note's task items from 0 in the
// order of the text; it ties the box to the same box in the note's text.
struct ReadingTask {
    bool isDone = false;
    std::int64_t number = 0;
    friend bool operator==(const ReadingTask&, const ReadingTask&) = default;
};

// Where a block stands in a list.
struct ListPlace {
    std::int64_t depth = 1;             // enclosing lists, 1 to 8
    std::optional<ListMarker> marker;   // only on the first block of an item
    std::optional<ReadingTask> task;    // only on the first block of a task item
    friend bool operator==(const ListPlace&, const ListPlace&) = default;
};

// One block of the reading view.
struct MarkdownBlock {
    class Kind {
    public:
        enum class Case : std::uint8_t { heading, code, table, image, properties, paragraph, rule };

        static Kind heading(HeadingLevel level) { return Kind(Case::heading, level); }
        static Kind code(std::optional<QString> language) { return Kind(Case::code, Code{std::move(language)}); }
        static Kind table(MarkdownTable table)
        {
            return Kind(Case::table, std::make_shared<const MarkdownTable>(std::move(table)));
        }
        static Kind image(MarkdownImage image);
        static Kind properties(std::vector<NoteProperty> properties) { return Kind(Case::properties, std::move(properties)); }
        static Kind paragraph() { return Kind(Case::paragraph, std::monostate{}); }
        static Kind rule() { return Kind(Case::rule, std::monostate{}); }

        Case blockCase() const { return case_; }
        std::optional<HeadingLevel> headingLevel() const;
        // A code block's language hint; none for a block without one and for other kinds.
        std::optional<QString> language() const;
        // The payloads of the other cases; null for a different case. A table or picture is
        // shared between copies of the block, never changed.
        const MarkdownTable* table() const;
        std::shared_ptr<const MarkdownTable> sharedTable() const;
        const MarkdownImage* image() const;
        std::shared_ptr<const MarkdownImage> sharedImage() const;
        const std::vector<NoteProperty>* properties() const;

        friend bool operator==(const Kind& a, const Kind& b);

    private:
        struct Code {
            std::optional<QString> language;
        };
        using Payload = std::variant<std::monostate, HeadingLevel, Code, std::shared_ptr<const MarkdownTable>,
                                     std::shared_ptr<const MarkdownImage>, std::vector<NoteProperty>>;
        Kind(Case c, Payload p) : case_(c), payload_(std::move(p)) {}

        Case case_;
        Payload payload_;
    };

    // Unique among the blocks of one note: 0 for the properties block, the parser's
    // identity (from 1) for a block of the parsed note, -1, -2, ... for blocks the builder
    // makes besides (the later pieces of a paragraph split around pictures, text without
    // a block, the body that could not be parsed).
    std::int64_t id = 0;
    Kind kind = Kind::paragraph();
    // Inline content only: a heading's or paragraph's text, a code block's code; empty
    // for a table, a picture, a rule and the properties.
    AttributedText text;
    std::int64_t quoteLevel = 0;  // 0 to 8
    std::optional<ListPlace> list;
    BlockSpacing spacing = BlockSpacing::paragraph;

    // The reading blocks of a note's whole text (front matter included), in the order of
    // the text. Picture addresses resolve from `folder`. With wiki targets, wiki links read
    // as links and embedded pictures as pictures; without them they stay literal text.
    static std::vector<MarkdownBlock> blocks(QStringView text, const FolderPath& folder,
                                             const WikiTargets* targets = nullptr);

    friend bool operator==(const MarkdownBlock&, const MarkdownBlock&) = default;
};

}  // namespace pennwick
