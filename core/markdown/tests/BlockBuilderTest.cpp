/*
 * Checks how a note's text becomes a flat list of blocks, in which nesting survives only as list
 * places, quote levels and spacing. Most tests pair a Markdown text with its expected blocks:
 * read() parses the text, the small builders below make the blocks, and expectBlocks() compares
 * the two lists whole, so a wrong id or marker fails the case. The others look at single fields,
 * or call BlockBuilding::build directly with a missing or hand-made parse. Expected ids follow the
 * parse, where containers such as lists and items take numbers too although they yield no block.
 */
#include "core/markdown/BlockBuilder.h"
#include "core/markdown/MarkdownBlock.h"
#include "testing/QtPrinters.h"
#include "testing/ReadingPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using Kind = MarkdownBlock::Kind;
using S = BlockSpacing;

// Relative picture addresses are resolved from this folder: Attachments/x.png becomes
// Notes/Attachments/x.png, and ../top.png lands in the project's root.
const FolderPath notesFolder(QStringList{u"Notes"_qs});

std::vector<MarkdownBlock> read(const char* text) { return MarkdownBlock::blocks(QString::fromUtf8(text), notesFolder); }

AttributedText plain(const char* text) { return AttributedText(QString::fromUtf8(text)); }

// Ids are positive for blocks the parse numbered, 0 for the properties and negative for pieces
// without a number of their own. In "- a" the list is 1 and the item 2, so the paragraph is 3.
MarkdownBlock block(std::int64_t id, Kind kind, AttributedText text, BlockSpacing spacing,
                    std::optional<ListPlace> list = std::nullopt, std::int64_t quoteLevel = 0)
{
    MarkdownBlock b;
    b.id = id;
    b.kind = std::move(kind);
    b.text = std::move(text);
    b.quoteLevel = quoteLevel;
    b.list = std::move(list);
    b.spacing = spacing;
    return b;
}

MarkdownBlock paragraph(std::int64_t id, const char* text, BlockSpacing spacing,
                        std::optional<ListPlace> list = std::nullopt, std::int64_t quoteLevel = 0)
{
    return block(id, Kind::paragraph(), plain(text), spacing, std::move(list), quoteLevel);
}

// The alt text is kept in the kind, so the block's own text stays empty.
MarkdownBlock picture(std::int64_t id, const char* alt, std::optional<ImageFile> file, BlockSpacing spacing,
                      std::optional<ListPlace> list = std::nullopt)
{
    return block(id, Kind::image(MarkdownImage{QString::fromUtf8(alt), std::move(file)}), {}, spacing,
                 std::move(list));
}

// Depth counts from 1, the outermost list.
ListPlace bullet(std::int64_t depth = 1, std::optional<ReadingTask> task = std::nullopt)
{
    return ListPlace{depth, ListMarker::bullet(), task};
}
ListPlace numbered(std::int64_t ordinal, std::optional<ReadingTask> task = std::nullopt)
{
    return ListPlace{1, ListMarker::number(ordinal), task};
}
// The place of a later block in an item: it keeps the item's depth but has neither marker nor box,
// as those belong to the first block alone.
ListPlace unmarked(std::int64_t depth = 1) { return ListPlace{depth, std::nullopt, std::nullopt}; }

ImageFile image(QStringList folder, const char* name) { return ImageFile(FolderPath(std::move(folder)), QString::fromUtf8(name)); }

struct Case {
    const char* text;
    std::vector<MarkdownBlock> blocks;
};

void expectBlocks(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const std::vector<MarkdownBlock> actual = read(c.text);
        // One call covers many cases, so a failure has to name the text it came from.
        EXPECT_EQ(actual, c.blocks) << c.text;
    }
}

}  // namespace

TEST(BlockBuilder, FindsTaskBoxesAtTheStartOfAnItemsFirstParagraph)
{
    // The second value of ReadingTask numbers the boxes from 0 through the whole text, not per
    // list: the bullet's box is 0, the two of the numbered list are 1 and 2. The box leaves the
    // text together with the space, tab or line break after it. A lone "[X]" leaves an empty
    // paragraph, which is kept because it carries the marker and the box.
    expectBlocks({
        {"- [ ] buy milk\n1. [x] done\n2. [ ] next",
         {paragraph(3, "buy milk", S::none, bullet(1, ReadingTask{false, 0})),
          paragraph(6, "done", S::paragraph, numbered(1, ReadingTask{true, 1})),
          paragraph(8, "next", S::item, numbered(2, ReadingTask{false, 2}))}},
        {"- [X]", {paragraph(3, "", S::none, bullet(1, ReadingTask{true, 0}))}},
        {"- [ ]\ttab", {paragraph(3, "tab", S::none, bullet(1, ReadingTask{false, 0}))}},
        {"- [ ]\n  on the next line", {paragraph(3, "on the next line", S::none, bullet(1, ReadingTask{false, 0}))}},
    });
}

TEST(BlockBuilder, LeavesWhatIsNoTaskBoxInTheText)
{
    // A box has to be plain text. Here the same characters come from a code span, and below from a
    // link's label, so they stay in the text with their attributes.
    AttributedText codeSpan;
    codeSpan.append(u"[ ]", {InlineIntent::code, {}, {}});
    codeSpan.append(u" c", {});
    AttributedText linked;
    linked.append(u"[x]", {{}, u"u"_qs, {}});
    linked.append(u" d", {});
    // A box also needs a space or an x between its brackets and white space or the end after them,
    // so "[y] a" and "[ ]b" stay as written.
    expectBlocks({
        {"- [y] a", {paragraph(3, "[y] a", S::none, bullet())}},
        {"- [ ]b", {paragraph(3, "[ ]b", S::none, bullet())}},
        {"- `[ ]` c", {block(3, Kind::paragraph(), codeSpan, S::none, bullet())}},
        {"- [[x]](u) d", {block(3, Kind::paragraph(), linked, S::none, bullet())}},
        {"[ ] outside a list", {paragraph(1, "[ ] outside a list", S::none)}},
        // Only an item's first block can hold its box.
        {"- a\n\n  [ ] b\n- # [ ] c",
         {paragraph(3, "a", S::none, bullet()), paragraph(4, "[ ] b", S::item, unmarked()),
          block(6, Kind::heading(HeadingLevel::h1), plain("[ ] c"), S::section, bullet())}},
    });
}

TEST(BlockBuilder, GivesListPlacesAndSpacing)
{
    // Spacing relates a block to the one before it: none for the first, section for a heading,
    // item within one list, paragraph otherwise. In the first case c belongs to the outer item
    // again, so it has depth 1 and no marker. Its id counts the containers: outer list 1, item 2,
    // a 3, inner list 4, its item 5, b 6, c 7.
    expectBlocks({
        {"- a\n  - b\n\n  c\n",
         {paragraph(3, "a", S::none, bullet()), paragraph(6, "b", S::item, bullet(2)),
          paragraph(7, "c", S::item, unmarked())}},
        // A second list is another list, with or without a paragraph between.
        {"- a\n\npara\n\n- b",
         {paragraph(3, "a", S::none, bullet()), paragraph(4, "para", S::paragraph),
          paragraph(7, "b", S::paragraph, bullet())}},
        {"- a\n+ b", {paragraph(3, "a", S::none, bullet()), paragraph(6, "b", S::paragraph, bullet())}},
        {"7. a\n8. b", {paragraph(3, "a", S::none, numbered(7)), paragraph(5, "b", S::item, numbered(8))}},
        {"# T\n```\ncode\n```\n# U",
         {block(1, Kind::heading(HeadingLevel::h1), plain("T"), S::none),
          block(2, Kind::code(std::nullopt), plain("code"), S::paragraph),
          block(3, Kind::heading(HeadingLevel::h1), plain("U"), S::section)}},
        {"> a\n> > b\n\n---",
         {paragraph(2, "a", S::none, std::nullopt, 1), paragraph(4, "b", S::paragraph, std::nullopt, 2),
          block(5, Kind::rule(), {}, S::paragraph)}},
        // A code block opening an item takes its marker.
        {"1. ```\n   x\n   ```\n   after",
         {block(3, Kind::code(std::nullopt), plain("x"), S::none, numbered(1)),
          paragraph(4, "after", S::item, unmarked())}},
    });
}

TEST(BlockBuilder, NumbersTasksAcrossNestingAndMarksOnlyAnItemsFirstBlock)
{
    MarkdownTable oneCell;
    oneCell.columns = {MarkdownTable::Alignment::leading};
    oneCell.header = {plain("x")};
    oneCell.rows = {{plain("1")}};
    // Boxes are numbered in text order, whatever their depth: the nested b is 1 and c, back in the
    // outer list, is 2. In the table case the id of b is 10 because the table's inside is numbered
    // too: table 4, header row 5, its cell 6, body row 7, its cell 8, then the item 9.
    expectBlocks({
        {"- [ ] a\n  - [x] b\n- [X] c",
         {paragraph(3, "a", S::none, bullet(1, ReadingTask{false, 0})),
          paragraph(6, "b", S::item, bullet(2, ReadingTask{true, 1})),
          paragraph(8, "c", S::item, bullet(1, ReadingTask{true, 2}))}},
        {"> 3. [x] quoted", {paragraph(4, "quoted", S::none, numbered(3, ReadingTask{true, 0}), 1)}},
        // A table after the item's paragraph is no longer the item's first block.
        {"- a\n\n  | x |\n  |---|\n  | 1 |\n- b",
         {paragraph(3, "a", S::none, bullet()), block(4, Kind::table(oneCell), {}, S::item, unmarked()),
          paragraph(10, "b", S::item, bullet())}},
        {"a\nb\n---", {block(1, Kind::heading(HeadingLevel::h2), plain("a\nb"), S::none)}},
    });
}

TEST(BlockBuilder, CapsListDepthAndQuoteLevelAtEight)
{
    std::string nested;
    // Each line is indented two spaces more than the one above, which puts it inside that line's
    // item, so the ten lines nest ten deep.
    for (int depth = 0; depth < 10; ++depth)
        nested += std::string(std::size_t(depth) * 2, ' ') + "- x\n";
    const std::vector<MarkdownBlock> list = read(nested.c_str());
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[7].list->depth, 8);
    // The tenth item is held at depth 8 like the eighth, but still gets its own block and marker.
    EXPECT_EQ(list[9].list->depth, 8);
    EXPECT_EQ(list[9].list->marker, ListMarker::bullet());

    const std::vector<MarkdownBlock> quoted = read(">>>>>>>>>> deep");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].quoteLevel, 8);
}

TEST(BlockBuilder, SplitsParagraphsAroundPictures)
{
    const ImageFile x = image({u"Notes"_qs, u"Attachments"_qs}, "x.png");
    // The first piece of a split block keeps the block's id, and further pieces count down from
    // -1, so they cannot clash with parsed ids. Text is trimmed where it was cut, and so is the
    // alt text. An item's box needs a paragraph to sit in: "- [ ] ![p](...)" therefore gives an
    // empty paragraph with the box first, and the picture follows unmarked.
    expectBlocks({
        {"one ![pic](Attachments/x.png) two",
         {paragraph(1, "one", S::none), picture(-1, "pic", x, S::paragraph), paragraph(-2, "two", S::paragraph)}},
        {"![ only ](Attachments/x.png)", {picture(1, "only", x, S::none)}},
        {"- a ![](Attachments/x.png)",
         {paragraph(3, "a", S::none, bullet()), picture(-1, "", x, S::item, unmarked())}},
        {"- [ ] ![p](Attachments/x.png)",
         {paragraph(3, "", S::none, bullet(1, ReadingTask{false, 0})), picture(-1, "p", x, S::item, unmarked())}},
        // Addresses that name no picture of the project still give a picture.
        {"![web](https://example.com/a.png)\n\n![doc](a.txt)",
         {picture(1, "web", std::nullopt, S::none), picture(2, "doc", std::nullopt, S::paragraph)}},
        {"# Title ![i](../top.png)",
         {block(1, Kind::heading(HeadingLevel::h1), plain("Title"), S::none),
          picture(-1, "i", image({}, "top.png"), S::paragraph)}},
    });
}

TEST(BlockBuilder, GathersTablesCellByCell)
{
    const std::vector<MarkdownBlock> blocks =
        read("Intro\n\n| a | *b* | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |\n| 4 |\n| 5 | 6 | 7 |\n\nAfter");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].id, 2);
    EXPECT_EQ(blocks[1].spacing, S::paragraph);
    // A table's characters are found only in its kind.
    EXPECT_TRUE(blocks[1].text.isEmpty());
    const MarkdownTable* table = blocks[1].kind.table();
    ASSERT_TRUE(table);
    using A = MarkdownTable::Alignment;
    EXPECT_EQ(table->columns, (std::vector<A>{A::leading, A::center, A::trailing}));
    AttributedText emphasized;
    emphasized.append(u"b", {InlineIntent::emphasized, {}, {}});
    EXPECT_EQ(table->header, (std::vector<AttributedText>{plain("a"), emphasized, plain("c")}));
    ASSERT_EQ(table->rows.size(), 3u);
    // The row "| 4 |" is filled up with empty cells to the table's three columns.
    EXPECT_EQ(table->rows[1], (std::vector<AttributedText>{plain("4"), {}, {}}));
    // Column texts come from the body rows, so the header "a" is not among them.
    EXPECT_EQ(table->columnTexts(0), (std::vector<QString>{u"1"_qs, u"4"_qs, u"5"_qs}));
    EXPECT_EQ(table->headerText(2), u"c"_qs);
    // Columns count from 0, so 3 is past the last one and has no header text, not an empty one.
    EXPECT_EQ(table->headerText(3), std::nullopt);

    // A table ends where the next begins.
    const std::vector<MarkdownBlock> two = read("| a |\n|---|\n| 1 |\n\n| b |\n|---|\n| 2 |");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].kind.table()->header, std::vector<AttributedText>{plain("a")});
    EXPECT_EQ(two[1].kind.table()->header, std::vector<AttributedText>{plain("b")});
    EXPECT_EQ(two[1].spacing, S::paragraph);

    const std::vector<MarkdownBlock> listed = read("- | a |\n  |---|\n  | 1 |\n- next");
    ASSERT_EQ(listed.size(), 2u);
    // A table that opens an item takes its marker, just as a paragraph would.
    EXPECT_EQ(listed[0].list, bullet());
    EXPECT_EQ(listed[1].spacing, S::item);
}

TEST(BlockBuilder, KeepsCodeAndBreaks)
{
    // A hard break, written as two spaces before the line end, is a run of its own with the
    // lineBreak intent. A soft break is only a "\n" inside the run around it, so "b\nc" stays one
    // run.
    AttributedText hard;
    hard.append(u"a", {});
    hard.append(u"\n", {InlineIntent::lineBreak, {}, {}});
    hard.append(u"b\nc", {});
    // Code keeps its leading spaces but loses the blank lines at its end, and a code block with no
    // lines still gives a block. CR LF comes out as one "\n" in code and paragraphs alike. A text
    // of nothing but white space gives no blocks.
    expectBlocks({
        {"```swift\n  lead\n\n\n```", {block(1, Kind::code(u"swift"_qs), plain("  lead"), S::none)}},
        {"```\n```", {block(1, Kind::code(std::nullopt), {}, S::none)}},
        {"    indented\r\n    code\r\n", {block(1, Kind::code(std::nullopt), plain("indented\ncode"), S::none)}},
        {"line one\nline two", {paragraph(1, "line one\nline two", S::none)}},
        {"line one\r\nline two", {paragraph(1, "line one\nline two", S::none)}},
        {"a  \nb\nc", {block(1, Kind::paragraph(), hard, S::none)}},
        {"<div>\nhi\n</div>", {block(1, Kind::paragraph(), [] {
                                      // An HTML block is kept as its source, tags and line breaks
                                      // included, in a single run marked blockHTML.
                                      AttributedText html;
                                      html.append(u"<div>\nhi\n</div>", {InlineIntent::blockHTML, {}, {}});
                                      return html;
                                  }(),
                                  S::none)}},
        {"", {}},
        {" \n\t\n", {}},
    });
}

TEST(BlockBuilder, PutsThePropertiesFirst)
{
    // One expected value serves two cases: the quotes around Trip are dropped, and both "[a, b]"
    // and a list of "-" lines become the text "a, b".
    const std::vector<NoteProperty> properties{{u"title"_qs, u"Trip"_qs}, {u"tags"_qs, u"a, b"_qs}};
    // The properties have id 0 and the body is numbered from 1 as if it stood alone, so the x of
    // "- x" is still 3. They do count as a block before the body, whose first block therefore gets
    // spacing. Front matter that holds no property gives no block.
    expectBlocks({
        {"---\ntitle: \"Trip\"\ntags: [a, b]\n---\n# Day one",
         {block(0, Kind::properties(properties), {}, S::none),
          block(1, Kind::heading(HeadingLevel::h1), plain("Day one"), S::section)}},
        {"---\ntitle: Trip\ntags:\n  - a\n  - b\n---\n", {block(0, Kind::properties(properties), {}, S::none)}},
        {"---\n# only a comment\n---\n", {}},
        // The front matter is not read as Markdown.
        {"---\na: b\n---\n- x", {block(0, Kind::properties({{u"a"_qs, u"b"_qs}}), {}, S::none),
                                 paragraph(3, "x", S::paragraph, bullet())}},
    });
}

TEST(BlockBuilder, KeepsTheBodyAsOnePlainParagraphWhenItCannotBeParsed)
{
    const std::vector<NoteProperty> properties{{u"a"_qs, u"b"_qs}};
    // A null parse means the body could not be read. Its text is then kept with the "#" and "*" in
    // it, under id -1 as no parse numbered it, while the properties are unaffected.
    EXPECT_EQ(BlockBuilding::build(properties, u"# not *read*"_qs, nullptr, notesFolder),
              (std::vector<MarkdownBlock>{block(0, Kind::properties(properties), {}, S::none),
                                          paragraph(-1, "# not *read*", S::paragraph)}));
    EXPECT_EQ(BlockBuilding::build({}, u"x"_qs, nullptr, notesFolder),
              std::vector<MarkdownBlock>{paragraph(-1, "x", S::none)});
    // An empty body adds no paragraph, even without a parse.
    EXPECT_TRUE(BlockBuilding::build({}, u""_qs, nullptr, notesFolder).empty());
}

TEST(BlockBuilder, TakesRunsThatDoNotFitTheUsualNesting)
{
    // Characters outside any block, and a cell that arrives twice for one column.
    ParsedMarkdown parsed;
    // The second value is the parent's position in the components, -1 for none: the row points to
    // the table at 0, both cells to the row at 1. The fourth is the id, and the last the place of
    // a row or cell.
    const BlockComponent table{BlockComponent::Kind::table, -1, -1, 1, 0};
    const BlockComponent row{BlockComponent::Kind::tableRow, 0, -1, 2, 2};
    const BlockComponent cell{BlockComponent::Kind::tableCell, 1, -1, 3, 1};
    const BlockComponent again{BlockComponent::Kind::tableCell, 1, -1, 4, 1};
    parsed.components = {table, row, cell, again};
    // Each run names the position of its component, and -1 puts it outside any block. Such text
    // becomes a paragraph before or after the table, with the ids -1 and -2.
    parsed.runs = {{plain("loose"), -1}, {plain("cell1"), 2}, {plain("cell2"), 3}, {plain("after"), -1}};
    const std::vector<MarkdownBlock> blocks = BlockBuilding::build({}, u"ignored"_qs, &parsed, notesFolder);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], paragraph(-1, "loose", S::none));
    MarkdownTable expected;
    // Row 2 is the second body row, so an empty one is put before it. Both cells claim column 1:
    // cell1 gets it, behind an empty cell, and cell2 moves on to column 2, so neither text is
    // lost.
    expected.rows = {{}, {{}, plain("cell1"), plain("cell2")}};
    EXPECT_EQ(blocks[1], block(1, Kind::table(expected), {}, S::paragraph));
    EXPECT_EQ(blocks[2], paragraph(-2, "after", S::paragraph));
}

TEST(MarkdownBlock, ComparesEveryField)
{
    const MarkdownBlock a = paragraph(1, "x", S::paragraph, bullet());
    // Starting from an equal copy, one changed field must be enough to tell the blocks apart.
    MarkdownBlock b = a;
    EXPECT_EQ(a, b);
    b.spacing = S::item;
    EXPECT_NE(a, b);
    EXPECT_NE(bullet(), unmarked());
    EXPECT_NE(numbered(1), numbered(2));
    // A missing language differs from one that is there but holds a null string. Languages that
    // are there are compared canonically, so the composed and the decomposed é match.
    EXPECT_NE(Kind::code(std::nullopt), Kind::code(QString()));
    EXPECT_EQ(Kind::code(u"caf\u00e9"_qs), Kind::code(u"cafe\u0301"_qs));
    EXPECT_NE(Kind::heading(HeadingLevel::h1), Kind::heading(HeadingLevel::h2));
    EXPECT_NE(Kind::image(MarkdownImage{u"a"_qs, std::nullopt}),
              Kind::image(MarkdownImage{u"a"_qs, image({}, "a.png")}));
    EXPECT_NE(Kind::paragraph(), Kind::rule());
    // The two tables differ in nothing but the alignment of their one column.
    MarkdownTable left;
    left.columns = {MarkdownTable::Alignment::leading};
    MarkdownTable right;
    right.columns = {MarkdownTable::Alignment::trailing};
    EXPECT_NE(Kind::table(left), Kind::table(right));
    EXPECT_EQ(Kind::table(left), Kind::table(left));
}
