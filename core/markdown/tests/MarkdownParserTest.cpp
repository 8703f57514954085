#include "core/markdown/MarkdownParser.h"
#include "core/markdown/tests/RandomNotes.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace pennwick;

namespace {

const char* name(BlockComponent::Kind kind)
{
    using K = BlockComponent::Kind;
    switch (kind) {
    case K::paragraph: return "p";
    case K::header: return "h";
    case K::codeBlock: return "code";
    case K::htmlBlock: return "html";
    case K::thematicBreak: return "hr";
    case K::blockQuote: return "quote";
    case K::orderedList: return "ol";
    case K::unorderedList: return "ul";
    case K::listItem: return "li";
    case K::table: return "table";
    case K::tableHeaderRow: return "head";
    case K::tableRow: return "row";
    case K::tableCell: return "cell";
    }
    return "?";
}

// One line per run: its components innermost first, then its characters.
std::vector<std::string> describe(const ParsedMarkdown& parsed)
{
    std::vector<std::string> lines;
    for (const ParsedMarkdown::Run& run : parsed.runs) {
        std::string line;
        for (std::int32_t c = run.block; c >= 0; c = parsed.components[std::size_t(c)].parent) {
            const BlockComponent& component = parsed.components[std::size_t(c)];
            line += line.empty() ? "" : "/";
            line += name(component.kind);
            if (component.number != 0)
                line += std::to_string(component.number);
            if (const std::optional<QString> language = parsed.language(component))
                line += "(" + language->toStdString() + ")";
        }
        line += ": " + run.text.string().toStdString();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> parsed(const char* text) { return describe(*MarkdownParser::parse(QString::fromUtf8(text))); }

}  // namespace

TEST(MarkdownParser, ReportsEveryBlockWithItsEnclosingBlocks)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"# Title\n\nSome *text*", {"h1: Title", "p: Some text"}},
        {"Setext\n===", {"h1: Setext"}},
        // Ordinals count on from an ordered list's start number.
        {"3. a\n4. b\n\n- c", {"p/li3/ol: a", "p/li4/ol: b", "p/li1/ul: c"}},
        {"- a\n  - b\n> q", {"p/li1/ul: a", "p/li1/ul/li1/ul: b", "p/quote: q"}},
        // The first word of the info string; none for an indented block.
        {"```swift title\nx\n```\n\n    y", {"code(swift): x\n", "code: y\n"}},
        // Blocks without characters still have their run.
        {"#\n\n-\n\n>\n\n---\n\n```\n```", {"h1: ", "li1/ul: ", "quote: ", "hr: ", "code: "}},
        {"<div>\nhi\n</div>", {"html: <div>\nhi\n</div>\n"}},
        // Body rows count from 1, cells from 0; the parser pads short rows.
        {"| a | b |\n|---|---|\n| 1 |\n| 2 | 3 |",
         {"cell/head/table: a", "cell1/head/table: b", "cell/row1/table: 1", "cell1/row1/table: ",
          "cell/row2/table: 2", "cell1/row2/table: 3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text), c.runs) << c.text;
}

TEST(MarkdownParser, GivesEveryBlockItsOwnIdentityInTextOrder)
{
    const ParsedMarkdown p = *MarkdownParser::parse(u"- a\n- b\n\npara"_qs);
    std::vector<std::int64_t> identities;
    for (const BlockComponent& c : p.components)
        identities.push_back(c.identity);
    EXPECT_EQ(identities, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // Both items lie in the same list.
    const auto listOf = [&](const ParsedMarkdown::Run& run) {
        return p.components[std::size_t(p.components[std::size_t(run.block)].parent)].parent;
    };
    EXPECT_EQ(listOf(p.runs[0]), listOf(p.runs[1]));
}

TEST(MarkdownParser, ReadsTableAlignments)
{
    const ParsedMarkdown p = *MarkdownParser::parse(u"| a | b | c | d |\n|:--|:-:|--:|---|"_qs);
    using A = BlockComponent::Alignment;
    EXPECT_EQ(p.components.front().kind, BlockComponent::Kind::table);
    EXPECT_EQ(p.columns(p.components.front()), (std::vector<A>{A::left, A::center, A::right, A::none}));
}

TEST(MarkdownParser, CarriesInlineIntentsAndAddresses)
{
    const ParsedMarkdown p =
        *MarkdownParser::parse(u"a\nb  \n*e* **s** ~~d~~ ~x~ `c` <i> [l](u%20v \"t\") ![](p.png) ![alt *x*](q.png)"_qs);
    struct Expected {
        const char16_t* characters;
        InlineAttributes attributes;
    };
    const std::vector<Expected> expected{
        {u"a", {}},
        {u" ", {InlineIntent::softBreak, {}, {}}},
        {u"b", {}},
        {u"\n", {InlineIntent::lineBreak, {}, {}}},
        {u"e", {InlineIntent::emphasized, {}, {}}},
        {u" ", {}},
        {u"s", {InlineIntent::stronglyEmphasized, {}, {}}},
        {u" ", {}},
        {u"d", {InlineIntent::strikethrough, {}, {}}},
        // One tilde is no strikethrough here.
        {u" ~x~ ", {}},
        {u"c", {InlineIntent::code, {}, {}}},
        {u" ", {}},
        {u"<i>", {InlineIntent::inlineHTML, {}, {}}},
        {u" ", {}},
        {u"l", {{}, u"u%20v"_qs, {}}},
        {u" ", {}},
        // A picture without alternative text still has a character.
        {u"\uFFFC", {{}, {}, u"p.png"_qs}},
        {u" ", {}},
        {u"alt ", {{}, {}, u"q.png"_qs}},
        {u"x", {InlineIntent::emphasized, {}, u"q.png"_qs}},
    };
    ASSERT_EQ(p.runs.size(), 1u);
    const AttributedText& text = p.runs[0].text;
    ASSERT_EQ(text.runs().size(), expected.size()) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AttributedText::Run& run = text.runs()[i];
        EXPECT_EQ(text.string().sliced(run.start, run.length()), QString::fromUtf16(expected[i].characters)) << i;
        EXPECT_EQ(run.attributes, expected[i].attributes) << i;
    }
}

// Parses on other threads, each finishing while this one reads its inlines, with and
// without strikethrough and tables, leave this one's strikethrough and tables alone.
TEST(MarkdownParser, ReadsStrikethroughAndTablesWhileOtherThreadsParse)
{
    QString note;
    const int paragraphs = 4000;
    for (int i = 0; i < paragraphs; ++i)
        note += u"Words and ~~struck words~~ and *more* words.\n\n| a | b |\n|---|---|\n| c | d |\n\n"_qs;
    std::atomic<bool> done = false;
    std::vector<std::thread> others;
    for (const QString& other : {u"~~a~~ b"_qs, u"| a | b |\n|---|---|\n| c | d |"_qs, u"plain *text*"_qs})
        others.emplace_back([&done, other] {
            while (!done)
                MarkdownParser::parse(other);
        });
    std::vector<std::pair<int, int>> read;
    for (int round = 0; round < 3; ++round) {
        const ParsedMarkdown p = *MarkdownParser::parse(note);
        int struck = 0;
        for (const ParsedMarkdown::Run& run : p.runs)
            for (const AttributedText::Run& r : run.text.runs())
                struck += r.attributes.intents.contains(InlineIntent::strikethrough) ? 1 : 0;
        const auto cells = std::count_if(p.components.begin(), p.components.end(),
                                         [](const BlockComponent& c) { return c.kind == BlockComponent::Kind::tableCell; });
        read.emplace_back(struck, int(cells));
    }
    done = true;
    for (std::thread& t : others)
        t.join();
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>(3, {paragraphs, 4 * paragraphs})));
}

TEST(MarkdownParser, TakesAnyTextWithoutLosingCharacters)
{
    QString text = u"a\u0000b \u00e9 \U0001F600 "_qs;
    text += QChar(0xD800);  // a lone surrogate
    text += u" \r\nc\u2029d"_qs;
    const ParsedMarkdown p = *MarkdownParser::parse(text);
    ASSERT_EQ(p.runs.size(), 1u);
    // NUL and the lone surrogate read as U+FFFD; U+2029 is no line end to Markdown.
    EXPECT_EQ(p.runs[0].text.string(), u"a\uFFFDb \u00e9 \U0001F600 \uFFFD c\u2029d"_qs);
}

TEST(MarkdownParser, FindsPictureAddressesInTextOrder)
{
    struct Case {
        const char* text;
        std::vector<QString> addresses;
    };
    const std::vector<Case> cases{
        {"no pictures [a](b.png)", {}},
        {"![a](x.png) and ![b](<y z.png>)\n\n> - ![](../w.jpg)", {u"x.png"_qs, u"y z.png"_qs, u"../w.jpg"_qs}},
        {"![[embed.png]] `![c](code.png)`\n\n    ![d](indented.png)", {}},
        {"[![inner](i.png)](link)", {u"i.png"_qs}},
        {"![a][ref]\n\n[ref]: r%20s.png", {u"r%20s.png"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkdownParser::imageAddresses(QString::fromUtf8(c.text)), c.addresses) << c.text;
    EXPECT_EQ(MarkdownParser::url(u"a b.png"_qs).path(), u"a b.png");
    EXPECT_TRUE(MarkdownParser::url(u"a b.png"_qs).isRelative());
}

TEST(MarkdownParser, FindsCodeInEveryContainer)
{
    struct Case {
        const char* name;
        QString text;
        MarkdownParser::LineRanges lines;
        MarkdownParser::LineRanges wrappedSpans;
    };
    const Case cases[] = {
        {"a fence", u"a\n```\nx\n```\nb"_qs, {{2, 12}}, {}},
        {"a fence never closed", u"a\n~~~\nx"_qs, {{2, 7}}, {}},
        {"a fence in a quote", u"> ```\n> x\n> ```\nb"_qs, {{0, 16}}, {}},
        {"a fence in a list item", u"- a\n\n  ```\n  x\n  ```\n"_qs, {{5, 21}}, {}},
        {"indented code", u"a\n\n    x\n"_qs, {{3, 9}}, {}},
        {"an HTML block", u"<div>\n```\n</div>\n\nb"_qs, {{0, 17}}, {}},
        {"a code span over two lines", u"a `b\nc` d\n"_qs, {}, {{0, 10}}},
        {"code spans that close on their lines", u"a `b` c\n``d`e``\n"_qs, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkdownParser::CodeView code = MarkdownParser::code(c.text);
        EXPECT_EQ(code.lines, c.lines);
        EXPECT_EQ(code.wrappedSpans, c.wrappedSpans);
    }
}

// Where fenced blocks at the lines' starts are all the code there can be, code is found
// without the parser; it must find what the parser finds.
TEST(MarkdownParser, CodeFoundWithoutTheParserIsTheParsersCode)
{
    notes::RandomNotes random(40);
    static const char16_t* const extras[] = {u"a `b` c", u"`x", u"y` z", u"``a`b``", u"[[Plan]] `c`", u"```", u"~~~~"};
    for (int n = 0; n < 3000; ++n) {
        QString text = random.note();
        text.replace(QChar(0x2029), u'\n');
        for (std::size_t k = random.below(4); k > 0; --k)
            text += u'\n' + QString::fromUtf16(random.pick(extras));
        const MarkdownParser::CodeView fast = MarkdownParser::code(text);
        const MarkdownParser::CodeView parsed = MarkdownParser::parsedCode(text);
        ASSERT_EQ(fast.lines, parsed.lines) << text.toStdString();
        ASSERT_EQ(fast.wrappedSpans, parsed.wrappedSpans) << text.toStdString();
    }
}
