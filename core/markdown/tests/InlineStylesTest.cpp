/*
 * Checks which ranges of one line get which style, from emphasis and links to headings, tables and
 * fenced code. MarkdownStyle::styles takes the line, the code fence open before it and the role
 * given by its surroundings; render turns the result into text that is compared with the expected
 * string. The order of styles is therefore part of each expectation. MarkdownLine supplies the
 * character classes on which emphasis depends, and a generated run checks that ranges stay inside
 * their line.
 */
#include "core/markdown/InlineStyles.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pennwick;

namespace {

// Joins the styles in list order without sorting, so a change of order alone fails a test. An
// empty list gives an empty string.
std::string render(const std::vector<MarkdownStyle>& styles)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < styles.size(); ++i)
        out << (i ? ", " : "") << styles[i];
    return out.str();
}

// Offsets in the expected text count UTF-16 units and exclude the upper end. The escaped
// backslashes in the literals are one unit each.
struct StyleCase {
    const char16_t* line;
    const char* styles;
};

// One fence and one role serve the whole table. A nullopt fence means that the line does not start
// inside a code block.
void expectStyles(const std::vector<StyleCase>& cases, const std::optional<CodeFence>& fence, LineRole role)
{
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(render(MarkdownStyle::styles(line, fence, role)), c.styles) << line.toStdString();
    }
}

const LineRole plainRole = LineRole::plain();

}  // namespace

// A run of * or _ opens or closes depending on the characters beside it. Underscores inside a word
// do neither, so snake_case_name stays plain, while \"*a*b\" still pairs. Tildes pair only as two:
// one or three give no strikethrough.
TEST(InlineStyles, EmphasisPairsByTheDelimiterRules)
{
    // Each pair lists its content first, then the opening and closing marks. In \"***a***\" the
    // inner two asterisks on each side form strong 3..<4, and the ones left over form emphasis
    // 1..<6. In \"*foo**bar*\" the middle run can both open and close, and 1 + 2 = 3 is a multiple
    // of 3, so it may not pair with the single asterisk. The outer two pair instead.
    expectStyles(
        {
            {u"**bold** and *em*", "strong 2..<6, markup 0..<2, markup 6..<8, emphasis 14..<16, markup 13..<14, markup 16..<17"},
            {u"***a***", "strong 3..<4, markup 1..<3, markup 4..<6, emphasis 1..<6, markup 0..<1, markup 6..<7"},
            {u"snake_case_name", ""},
            {u"*a*b", "emphasis 1..<2, markup 0..<1, markup 2..<3"},
            {u"_a_b", ""},
            {u"__a__", "strong 2..<3, markup 0..<2, markup 3..<5"},
            {u"~a~", ""},
            {u"~~~a~~~", "codeBlock 0..<7, markup 0..<7"},  // a tilde fence takes any info
            {u"b ~~~a~~~", ""},
            {u"~~a~~", "strikethrough 2..<3, markup 0..<2, markup 3..<5"},
            {u"a * b *", ""},
            // the rule of 3: a run that can open and close pairs only when the lengths allow it
            {u"*foo**bar*", "emphasis 1..<9, markup 0..<1, markup 9..<10"},
            {u"*foo**bar**baz*", "strong 6..<9, markup 4..<6, markup 9..<11, emphasis 1..<14, markup 0..<1, markup 14..<15"},
            {u"**foo*", "emphasis 2..<5, markup 1..<2, markup 5..<6"},
            // punctuation that Unicode calls a symbol does not help a run flank
            {u"*\u00a9*a", "emphasis 1..<2, markup 0..<1, markup 2..<3"},
            {u"*\u00a7*a", ""},
            {u"\u00ab*a*\u00bb", "emphasis 2..<3, markup 1..<2, markup 3..<4"},
        },
        std::nullopt, plainRole);
}

// Code spans are settled before emphasis, so asterisks inside them stay plain. A span closes only
// at a run of the same length: in \"``a`b``\" the single backtick is content.
TEST(InlineStyles, CodeSpansAndEscapesHideTheirUnits)
{
    // An escape marks its backslash and makes the next character plain. In \"\\\\\\\\*a*\" the
    // first backslash uses up the second, so the asterisk at 2 still opens emphasis. Before a
    // letter or at the end of the line a backslash is ordinary text.
    expectStyles(
        {
            {u"`code` `", "markup 0..<1, code 1..<5, markup 5..<6"},
            {u"``a`b``", "markup 0..<2, code 2..<5, markup 5..<7"},
            {u"`` ``", "markup 0..<2, code 2..<3, markup 3..<5"},
            {u"``", ""},
            {u"`*a*` *b*", "markup 0..<1, code 1..<4, markup 4..<5, emphasis 7..<8, markup 6..<7, markup 8..<9"},
            {u"\\*not em\\*", "markup 0..<1, markup 8..<9"},
            {u"\\\\*a*", "markup 0..<1, emphasis 3..<4, markup 2..<3, markup 4..<5"},
            {u"\\a \\", ""},
            {u"\\`a`", "markup 0..<1"},
        },
        std::nullopt, plainRole);
}

// Brackets bind more tightly than emphasis: in \"*[a*](b)\" the asterisk inside the link text
// cannot pair with the one outside. Code binds tighter still, so the bracket in \"[`]`](x)\" does
// not end the text. An empty text gives no linkText, because no style has an empty range.
TEST(InlineStyles, LinksImagesAndWikiLinks)
{
    // In a wiki link the shown part is linkText and the rest is markup. A .md ending is hidden in
    // either case, unless only blanks would remain, as in \"[[ .md]]\". Text after a bar replaces
    // the target, but an empty one leaves the target shown, and an escaped bar still separates. An
    // image embed keeps its extension and hides the size. Wiki links are listed before ordinary
    // links, and those before emphasis, whatever their place in the line.
    expectStyles(
        {
            {u"[text](addr)", "link 0..<12, markup 0..<1, linkText 1..<5, markup 5..<7, linkAddress 7..<11, markup 11..<12"},
            {u"![alt](pic.png)", "markup 0..<2, linkText 2..<5, markup 5..<7, linkAddress 7..<14, markup 14..<15"},
            {u"[](x)", "link 0..<5, markup 0..<1, markup 1..<3, linkAddress 3..<4, markup 4..<5"},
            {u"[a](b", ""},
            {u"[a] (b)", ""},
            {u"[*a*](b)", "link 0..<8, markup 0..<1, linkText 1..<4, markup 4..<6, linkAddress 6..<7, markup 7..<8, "
                          "emphasis 2..<3, markup 1..<2, markup 3..<4"},
            {u"*[a*](b)", "link 1..<8, markup 1..<2, linkText 2..<4, markup 4..<6, linkAddress 6..<7, markup 7..<8"},
            {u"[`]`](x)", "markup 1..<2, code 2..<3, markup 3..<4, link 0..<8, markup 0..<1, linkText 1..<4, markup 4..<6, "
                          "linkAddress 6..<7, markup 7..<8"},
            {u"[[Note.md]]", "wikiLink 0..<11, markup 0..<2, linkText 2..<6, markup 6..<9, markup 9..<11"},
            {u"[[Note.MD  ]]", "wikiLink 0..<13, markup 0..<2, linkText 2..<6, markup 6..<9, markup 11..<13"},
            {u"[[ .md]]", "wikiLink 0..<8, markup 0..<2, linkText 2..<6, markup 6..<8"},
            {u"[[Note|Shown]]", "wikiLink 0..<14, markup 0..<2, markup 2..<6, markup 6..<7, linkText 7..<12, markup 12..<14"},
            {u"[[Note#Part|x]]", "wikiLink 0..<15, markup 0..<2, markup 2..<11, markup 11..<12, linkText 12..<13, markup 13..<15"},
            {u"[[Note#Part]]", "wikiLink 0..<13, markup 0..<2, linkText 2..<6, markup 6..<11, markup 11..<13"},
            {u"[[a|]]", "wikiLink 0..<6, markup 0..<2, linkText 2..<3, markup 3..<4, markup 4..<6"},
            {u"![[pic.png|300]]", "wikiLink 0..<16, markup 0..<3, linkText 3..<10, markup 10..<14, markup 14..<16"},
            {u"[[a\\|b]]", "markup 3..<4, wikiLink 0..<8, markup 0..<2, markup 2..<3, markup 4..<5, linkText 5..<6, markup 6..<8"},
            {u"`[[a]]`", "markup 0..<1, code 1..<6, markup 6..<7"},
            {u"[[a]] *b* [c](d)", "wikiLink 0..<5, markup 0..<2, linkText 2..<3, markup 3..<5, link 10..<16, markup 10..<11, "
                                  "linkText 11..<12, markup 12..<14, linkAddress 14..<15, markup 15..<16, "
                                  "emphasis 7..<8, markup 6..<7, markup 8..<9"},
            // flanking sees the bracket and parenthesis outside the link text, which forbid this pair
            {u"[__(x_](y)", "link 0..<10, markup 0..<1, linkText 1..<6, markup 6..<8, linkAddress 8..<9, markup 9..<10"},
        },
        std::nullopt, plainRole);
}

// Prefixes are read from the left, quotes first, so a heading or task box after \"> \" is still
// found at its shifted offset. Four spaces of indentation stop a heading or quote.
TEST(InlineStyles, LinePrefixes)
{
    // A closing run of hashes is markup only after a space, so \"# Note#\" keeps its last hash. A
    // task box needs one to four spaces or a tab after the marker, and a space, tab or line end
    // after the box. List numbers have at most nine digits. \"- - -\" is a rule across the line,
    // not three list markers.
    expectStyles(
        {
            {u"# Title #", "heading(h1) 0..<9, markup 0..<1, markup 8..<9"},
            {u"## *a*\n", "heading(h2) 0..<7, markup 0..<2, emphasis 4..<5, markup 3..<4, markup 5..<6"},
            {u"   ###### a ##  ", "heading(h6) 3..<16, markup 3..<9, markup 12..<14"},
            {u"# Note#", "heading(h1) 0..<7, markup 0..<1"},
            {u"#", "heading(h1) 0..<1, markup 0..<1"},
            {u"####### x", ""},
            {u"#tag", ""},
            {u"    # a", ""},
            {u"- [ ] task", "markup 0..<1, taskBox(open) 2..<5"},
            {u"- [x]", "markup 0..<1, taskBox(done) 2..<5"},
            {u"  * [X]\t*a*", "markup 2..<3, taskBox(done) 4..<7, emphasis 9..<10, markup 8..<9, markup 10..<11"},
            {u"-[ ] x", ""},
            {u"-     [ ] x", "markup 0..<1"},
            {u"- [ ]x", "markup 0..<1"},
            {u"1234567890. x", ""},
            {u"123456789) x", "markup 0..<10"},
            {u"- - -", "markup 0..<5"},
            {u"  * * *\n", "markup 2..<7"},
            {u">> x", "markup 0..<1, markup 1..<2"},
            {u"> - [ ] *a*", "markup 0..<1, markup 2..<3, taskBox(open) 4..<7, emphasis 9..<10, markup 8..<9, markup 10..<11"},
            {u"> # a", "markup 0..<1, heading(h1) 2..<5, markup 2..<3"},
            {u"    > x", ""},
        },
        std::nullopt, plainRole);
}

TEST(InlineStyles, LineRolesAndFences)
{
    // Shortens the table below, whose rows need a part of the table as well as the role.
    const auto table = [](LineRole::TablePart part) { return LineRole::table(part); };
    struct RoleCase {
        const char16_t* line;
        std::optional<CodeFence> fence;
        LineRole role;
        const char* styles;
    };
    // An open fence of three backticks: only a line of at least three backticks, with nothing but
    // blanks after them, closes it.
    const CodeFence backticks{u'`', 3};
    // Front matter outranks an open fence, and a fence outranks everything else in a plain line.
    // In a table row the bars split cells before code spans are sought, so \"`a|b`\" holds no
    // code. In \"|__(x_|\" the bar beside the double underscore lets it open and close, and 2 + 1
    // = 3 then forbids the pair. Whole-line markup, such as a delimiter row, includes the line
    // break.
    const RoleCase cases[] = {
        {u"| a | *b* |", std::nullopt, table(LineRole::TablePart::row),
         "tableRow 0..<11, emphasis 7..<8, markup 6..<7, markup 8..<9, markup 0..<1, markup 4..<5, markup 10..<11"},
        {u"a \\| b", std::nullopt, table(LineRole::TablePart::header), "tableRow 0..<6, markup 2..<3"},
        {u"`a|b`", std::nullopt, table(LineRole::TablePart::row), "tableRow 0..<5, markup 2..<3"},
        {u"|__(x_|", std::nullopt, table(LineRole::TablePart::row), "tableRow 0..<7, markup 0..<1, markup 6..<7"},
        {u"|---|---|\n", std::nullopt, table(LineRole::TablePart::delimiter), "tableRow 0..<10, markup 0..<10"},
        {u"  Title *a*\n", std::nullopt, LineRole::setextHeading(HeadingLevel::h1),
         "heading(h1) 0..<12, emphasis 9..<10, markup 8..<9, markup 10..<11"},
        {u"---\n", std::nullopt, LineRole::setextUnderline(), "markup 0..<4"},
        {u"---\n", std::nullopt, LineRole::frontMatter(LineRole::FrontMatterPart::opening), "markup 0..<4"},
        {u"- [ ] a\r\n", backticks, LineRole::frontMatter(LineRole::FrontMatterPart::property), "markup 0..<9"},
        {u"- [ ] *a*\n", backticks, plainRole, "codeBlock 0..<10"},
        {u"```  \n", backticks, plainRole, "codeBlock 0..<6, markup 0..<3"},
        {u" ````\n", backticks, plainRole, "codeBlock 0..<6, markup 1..<5"},
        {u"``` x\n", backticks, plainRole, "codeBlock 0..<6"},
        {u"~~~\n", backticks, plainRole, "codeBlock 0..<4"},
        {u"```swift \n", std::nullopt, plainRole, "codeBlock 0..<10, markup 0..<8"},
        {u"\n\n", std::nullopt, plainRole, ""},
        {u"", std::nullopt, plainRole, ""},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(render(MarkdownStyle::styles(line, c.fence, c.role)), c.styles) << line.toStdString();
    }
}

TEST(MarkdownLineClasses, WhitespaceAndPunctuationAreTheEditorsOwn)
{
    struct StyleCase { std::optional<char16_t> unit; bool whitespace; bool punctuation; };
    // A missing unit stands for the edge of the line and counts as whitespace. Halves of a
    // surrogate pair are in neither class, so an emoji acts like a letter beside a delimiter.
    // ASCII signs such as $ and + are punctuation although Unicode calls them symbols; © and € are
    // not.
    const StyleCase cases[] = {
        {std::nullopt, true, false},
        {u'\t', true, false}, {u'\n', true, false}, {u'\r', true, false}, {u' ', true, false},
        {u'\f', false, false}, {u'\v', false, false},
        {0x00A0, true, false}, {0x0085, true, false}, {0x3000, true, false}, {0x2029, true, false},
        {0xD83D, false, false}, {0xDE00, false, false},
        {u'$', false, true}, {u'+', false, true}, {u'<', false, true}, {u'=', false, true}, {u'>', false, true},
        {u'^', false, true}, {u'`', false, true}, {u'|', false, true}, {u'~', false, true}, {u'!', false, true},
        {0x00A7, false, true}, {0x2014, false, true}, {0x00AB, false, true}, {0x300C, false, true},
        {0x00A9, false, false}, {0x20AC, false, false}, {u'a', false, false}, {u'0', false, false},
    };
    for (const auto& c : cases) {
        // The cast prints the unit as a number, with 65535 standing for the missing one.
        EXPECT_EQ(MarkdownLine::isWhitespace(c.unit), c.whitespace) << int(c.unit.value_or(0xFFFF));
        EXPECT_EQ(MarkdownLine::isPunctuation(c.unit), c.punctuation) << int(c.unit.value_or(0xFFFF));
    }
}

TEST(InlineStyles, EveryRangeLiesInsideItsLine)
{
    // Lines built from markup characters in every order a small generator reaches.
    const QString alphabet = QStringLiteral("*_~`\\[]()!|#>-+1. x\t\n\u3000") + QChar(0xD83D);
    // Three roles, because each sends the same text through different rules.
    const std::vector<LineRole> roles{LineRole::plain(), LineRole::table(LineRole::TablePart::row),
                                      LineRole::setextHeading(HeadingLevel::h2)};
    // A fixed seed gives the same lines on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    // The multiplication wraps modulo 2^32, which is well defined for unsigned values. The upper
    // 16 bits are used because the low bits of such a generator repeat quickly. The bound must not
    // be 0.
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % below;
    };
    for (int n = 0; n < 3000; ++n) {
        QString line;
        // The length is drawn once, from 0 to 23, so empty lines occur too. The alphabet's last
        // entry is half a surrogate pair, which puts malformed text into the lines.
        for (auto length = next(24); line.size() < qsizetype(length);)
            line += alphabet[qsizetype(next(std::uint32_t(alphabet.size())))];
        for (const LineRole& role : roles) {
            for (const MarkdownStyle& style : MarkdownStyle::styles(line, std::nullopt, role)) {
                // Empty ranges fail as well as those outside the line. The fatal check stops at
                // the first bad style instead of printing thousands.
                ASSERT_TRUE(0 <= style.range.lower && style.range.lower < style.range.upper
                            && style.range.upper <= line.size())
                    << line.toStdString() << ": " << style;
            }
        }
    }
}

TEST(InlineStyles, WholeStyleListsOfMixedLines)
{
    // In \"*a**\" the closing run gives up one asterisk and the other stays text. In \"_a *b_ c*\"
    // the underscores close first and discard the asterisk between them, so the last one finds no
    // opener. In \"\\\\``a`\" only the first backtick is escaped, and the second opens a span of
    // its own.
    expectStyles(
        {
            // inner pairs resolve first, so their styles come before the outer ones
            {u"*a **b** c*", "strong 5..<6, markup 3..<5, markup 6..<8, emphasis 1..<10, markup 0..<1, markup 10..<11"},
            {u"*a**", "emphasis 1..<2, markup 0..<1, markup 2..<3"},
            {u"*a**b*", "emphasis 1..<5, markup 0..<1, markup 5..<6"},
            // a pair that crosses another kind of delimiter cancels what lies between
            {u"_a *b_ c*", "emphasis 1..<5, markup 0..<1, markup 5..<6"},
            // the line break and Unicode spaces are whitespace for flanking
            {u"*a*\n", "emphasis 1..<2, markup 0..<1, markup 2..<3"},
            {u"*a*\u00a0b", "emphasis 1..<2, markup 0..<1, markup 2..<3"},
            {u"*\u3000a*", ""},
            // a backslash inside a code span escapes nothing
            {u"`a\\`b`", "markup 0..<1, code 1..<3, markup 3..<4"},
            {u"\\``a`", "markup 0..<1, markup 2..<3, code 3..<4, markup 4..<5"},
            {u"## a ##  \n", "heading(h2) 0..<10, markup 0..<2, markup 5..<7"},
            {u"# #", "heading(h1) 0..<3, markup 0..<1, markup 2..<3"},
            {u"[[a#b]]", "wikiLink 0..<7, markup 0..<2, linkText 2..<3, markup 3..<5, markup 5..<7"},
            // a code span inside the brackets spoils the wiki link; a third bracket stays text
            {u"[[a`]]`]]", "markup 3..<4, code 4..<6, markup 6..<7"},
            {u"[[a]]]", "wikiLink 0..<5, markup 0..<2, linkText 2..<3, markup 3..<5"},
            {u"![[p.png|300]] x", "wikiLink 0..<14, markup 0..<3, linkText 3..<8, markup 8..<12, markup 12..<14"},
            {u"1. [ ] **a** ~~b~~",
             "markup 0..<2, taskBox(open) 3..<6, strong 9..<10, markup 7..<9, markup 10..<12, strikethrough 15..<16, "
             "markup 13..<15, markup 16..<18"},
        },
        std::nullopt, plainRole);
}
