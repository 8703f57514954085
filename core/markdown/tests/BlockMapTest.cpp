/*
 * Checks how the lines of a text get their roles (setext heading, table, front matter or plain)
 * and how a map of them follows edits. The first tests cover heading levels and what BlockLine
 * tells from one line alone. Then whole texts are mapped, and roles() turns the result into a
 * string of short names to compare. The update tests apply an edit to a finished map and check the
 * range it returns, the number of lines it read, and where it must equal a map built afresh from
 * the new text.
 */
#include "core/markdown/BlockMap.h"
#include "core/markdown/tests/RandomNotes.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace pennwick;
using text::TextRange;
using Part = LineRole::FrontMatterPart;
using TablePart = LineRole::TablePart;

namespace {

// The part letters are picked by the enumerator's number, so "opc" and "hdr" depend on the parts
// being declared in that order. Level and part are read from their optionals unchecked, as the
// kind just matched is the one that carries them.
std::string name(const LineRole& r)
{
    switch (r.kind()) {
    case LineRole::Kind::frontMatter:
        return std::string("fm") + "opc"[int(*r.frontMatterPart())];
    case LineRole::Kind::setextHeading:
        return "h" + std::to_string(HeadingLevels::raw(*r.headingLevel()));
    case LineRole::Kind::table:
        return std::string("t") + "hdr"[int(*r.tablePart())];
    case LineRole::Kind::plain:
        return ".";
    case LineRole::Kind::setextUnderline:
        return "u";
    }
    // The switch has no default label, so a compiler that checks switches can point out a kind
    // without a case; such a kind shows up as "?".
    return "?";
}

// The roles of a text's lines, one short name each, separated by spaces: "." plain,
// "h1"/"h2" setext heading, "u" its underline, "th"/"td"/"tr" table header, delimiter
// and row, "fmo"/"fmp"/"fmc" front matter opening, property and closing.
std::string roles(const BlockMap& map, QStringView text)
{
    std::string out;
    for (qsizetype start : notes::paragraphStarts(text)) {
        // A final line break leaves one more line start at the very end of the text. It is left
        // out, so "Title\n-\n" gives "h2 u" without a trailing ".", while an empty text keeps its
        // single line.
        if (start == text.size() && start > 0)
            break;
        out += (out.empty() ? "" : " ") + name(map.context(start).role);
    }
    return out;
}

std::string roles(const QString& text) { return roles(BlockMap(text), text); }

// The last line gets its "\n" too, so whatever is appended starts a line of its own.
QString lines(const char16_t* line, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QString::fromUtf16(line) + u'\n';
    return s;
}

std::string repeated(const std::string& role, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += (s.empty() ? "" : " ") + role;
    return s;
}

}  // namespace

namespace pennwick {
// GoogleTest finds this through the namespace of its argument, so it has to be in pennwick rather
// than in the unnamed namespace above. Without it a failed comparison of maps would not show their
// entries.
static void PrintTo(const BlockMap& m, std::ostream* os)
{
    for (const BlockMap::Entry& e : m.entries())
        *os << e.start << ":" << name(e.role) << " ";
    if (m.frontMatter())
        *os << "front matter to " << m.frontMatter()->end() << " ";
    *os << "fences from " << m.fences().headerEnd() << ":";
    for (const FenceMap::Entry& e : m.fences().entries())
        *os << " " << e.start;
}
}  // namespace pennwick

TEST(HeadingLevel, RawValuesAndClamping)
{
    // A raw number outside 1 to 6 has no level, whereas clamped() below takes the nearest one. The
    // smallest 64-bit number is among its cases because negating or subtracting from it would
    // overflow.
    EXPECT_EQ(HeadingLevels::fromRaw(0), std::nullopt);
    EXPECT_EQ(HeadingLevels::fromRaw(7), std::nullopt);
    EXPECT_EQ(HeadingLevels::fromRaw(3), HeadingLevel::h3);
    EXPECT_EQ(HeadingLevels::raw(HeadingLevel::h6), 6);
    EXPECT_EQ(HeadingLevels::allCases().front(), HeadingLevel::h1);
    EXPECT_EQ(HeadingLevels::allCases().back(), HeadingLevel::h6);
    const std::pair<std::int64_t, HeadingLevel> clamps[] = {
        {0, HeadingLevel::h1}, {-5, HeadingLevel::h1}, {2, HeadingLevel::h2},
        {6, HeadingLevel::h6}, {7, HeadingLevel::h6}, {100, HeadingLevel::h6},
        {std::numeric_limits<std::int64_t>::min(), HeadingLevel::h1},
    };
    for (auto [n, level] : clamps)
        EXPECT_EQ(HeadingLevels::clamped(n), level) << n;
}

TEST(BlockLine, MeasuresTheLine)
{
    const QString text = u" \t  x\r\nnext"_qs;
    const BlockLine line(text, 0);
    // The end lies before the terminator, at 5, and the next line starts after both units of CR
    // LF, at 7. The words begin at offset 4, the x, which is not the same as the indent, counted
    // in columns.
    EXPECT_EQ(line.end, 5);
    EXPECT_EQ(line.next, 7);
    EXPECT_EQ(line.words, 4);
    EXPECT_EQ(line.indent, 6);  // the tab advances to 4, then two spaces
    const BlockLine last(text, 7);
    EXPECT_EQ(last.end, 11);
    // Without a terminator the end and the next start coincide.
    EXPECT_EQ(last.next, 11);
    const QString cr = u"a\r"_qs;
    // A lone CR ends a line as well.
    EXPECT_EQ(BlockLine(cr, 0).next, 2);
}

TEST(BlockLine, LineTests)
{
    using Item = BlockLine::ListItem;
    // The expected answers for one line seen without its neighbours. The tests are independent, so
    // a line can pass several: "---" is a thematic break and an h2 underline, "* * *" a break and
    // a list item. Which of them counts is settled by the map, from the lines around.
    struct Case {
        QString line;
        bool fence, atx, thematic;
        std::optional<HeadingLevel> setext;
        // Interrupting means that the item may break into a paragraph. That takes text after the
        // marker and, for an ordered item, the number 1, so "2. two" and "1)" are items but do not
        // interrupt.
        Item item;
        // True for fences, ATX headings, thematic breaks, quotes and both sorts of list item, but
        // not for a mere underline such as "--".
        bool otherBlock;
        // The number of cells if the line can be a table's delimiter row. It takes a pipe and a
        // hyphen in each cell: "|-|-|-" has 3, while "---", "||" and a line whose only pipe is
        // escaped have none.
        std::optional<qsizetype> columns;
    };
    const auto none = std::nullopt;
    // Several cases stand on both sides of a limit: six "#" make a heading and seven do not, nine
    // digits number an item and ten do not, and four spaces of indent rule out a fence or an item.
    const Case cases[] = {
        {u"plain"_qs, false, false, false, none, Item::none, false, none},
        {u"```js"_qs, true, false, false, none, Item::none, true, none},
        {u"  ~~~"_qs, true, false, false, none, Item::none, true, none},
        {u"    ```"_qs, false, false, false, none, Item::none, false, none},
        {u"# Title"_qs, false, true, false, none, Item::none, true, none},
        {u"######"_qs, false, true, false, none, Item::none, true, none},
        {u"#######"_qs, false, false, false, none, Item::none, false, none},
        {u"#tag"_qs, false, false, false, none, Item::none, false, none},
        {u"* * *"_qs, false, false, true, none, Item::interrupting, true, none},
        {u"___"_qs, false, false, true, none, Item::none, true, none},
        {u"--"_qs, false, false, false, HeadingLevel::h2, Item::none, false, none},
        {u"---"_qs, false, false, true, HeadingLevel::h2, Item::none, true, none},
        {u"- - -"_qs, false, false, true, none, Item::interrupting, true, none},
        {u"=== "_qs, false, false, false, HeadingLevel::h1, Item::none, false, none},
        {u"= ="_qs, false, false, false, none, Item::none, false, none},
        {u"-"_qs, false, false, false, HeadingLevel::h2, Item::notInterrupting, true, none},
        {u"- item"_qs, false, false, false, none, Item::interrupting, true, none},
        {u"+\titem"_qs, false, false, false, none, Item::interrupting, true, none},
        {u"-item"_qs, false, false, false, none, Item::none, false, none},
        {u"1. one"_qs, false, false, false, none, Item::interrupting, true, none},
        {u"1)"_qs, false, false, false, none, Item::notInterrupting, true, none},
        {u"2. two"_qs, false, false, false, none, Item::notInterrupting, true, none},
        {u"123456789. nine"_qs, false, false, false, none, Item::notInterrupting, true, none},
        {u"1234567890. ten"_qs, false, false, false, none, Item::none, false, none},
        {u"1.5"_qs, false, false, false, none, Item::none, false, none},
        {u"> quote"_qs, false, false, false, none, Item::none, true, none},
        {u"    - item"_qs, false, false, false, none, Item::none, false, none},
        {u"|---|:-:|"_qs, false, false, false, none, Item::none, false, 2},
        {u"--- | ---"_qs, false, false, false, none, Item::none, false, 2},
        {u"|-|"_qs, false, false, false, none, Item::none, false, 1},
        {u"| --- |  "_qs, false, false, false, none, Item::none, false, 1},
        {u"|"_qs, false, false, false, none, Item::none, false, none},
        {u"| - | x |"_qs, false, false, false, none, Item::none, false, none},
        {u"|-|-|-"_qs, false, false, false, none, Item::none, false, 3},
        {u"-- \\| --"_qs, false, false, false, none, Item::none, false, none},
        {u"||"_qs, false, false, false, none, Item::none, false, none},
        {u""_qs, false, false, false, none, Item::none, false, none},
        {u" \t "_qs, false, false, false, none, Item::none, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const BlockLine line(c.line, 0);
        EXPECT_EQ(line.isFence(), c.fence);
        EXPECT_EQ(line.isATXHeading(), c.atx);
        EXPECT_EQ(line.isThematicBreak(), c.thematic);
        EXPECT_EQ(line.setextLevel(), c.setext);
        EXPECT_EQ(line.listItemKind(), c.item);
        EXPECT_EQ(line.startsOtherBlock(), c.otherBlock);
        EXPECT_EQ(line.delimiterColumns(), c.columns);
    }
}

TEST(BlockMap, GivesLinesTheirRoles)
{
    struct Case {
        const char* name;
        QString text;
        std::string roles;
    };
    // Where readings compete, these cases fix the order. In "a\n-\n===" the hyphen is taken as an
    // underline before it is taken as an empty item, so a becomes h2 and "===" stays plain.
    // Paragraphs of quotes and bullets take no underline. A delimiter row counts only if it has as
    // many cells as the line above: "a | b" has 2 and "-|-|-" has 3, so no table results.
    const Case cases[] = {
        {"setext h1", u"Title\n===\nafter"_qs, "h1 u ."},
        {"setext h2 with a single hyphen", u"Title\n-\n"_qs, "h2 u"},
        {"a setext heading takes every line of its paragraph", u"a\nb\n---"_qs, "h2 h2 u"},
        {"quote and hyphens: a thematic break", u"> quote\n---"_qs, ". ."},
        {"bullet and equals: the equals line continues", u"- item\n==="_qs, ". ."},
        {"table", u"a | b\n--- | :-:\n1 | 2\n3 | 4\n\nnext"_qs, "th td tr tr . ."},
        {"hyphens without a pipe make a heading", u"a | b\n---"_qs, "h2 u"},
        {"a three-cell delimiter under two cells", u"a | b\n-|-|-"_qs, ". ."},
        {"only the latest line becomes the header", u"text\na | b\n-|-"_qs, ". th td"},
        {"rows end at a line starting another block", u"a|b\n-|-\nr\n# h\nz"_qs, "th td tr . ."},
        {"rows end at a deeply indented line", u"a|b\n-|-\n    code\nz"_qs, "th td . ."},
        {"rows end at a fence line", u"a|b\n-|-\n```\nz"_qs, "th td . ."},
        {"an ordered item 2 continues a paragraph", u"a\n2. two\n==="_qs, "h1 h1 u"},
        {"an ordered item 1 interrupts it", u"a\n1. one\n==="_qs, ". . ."},
        {"a bullet with text interrupts it", u"a\n- b\n==="_qs, ". . ."},
        {"an empty item continues it", u"a\n1.\n==="_qs, "h1 h1 u"},
        {"a lone hyphen is an underline first", u"a\n-\n==="_qs, "h2 u ."},
        {"an indented line continues it", u"a\n    b\n==="_qs, "h1 h1 u"},
        {"an ATX heading ends it", u"a\n# h\n==="_qs, ". . ."},
        {"front matter", u"---\ntitle: x\n---\nText\n==="_qs, "fmo fmp fmc h1 u"},
        {"unclosed front matter is text", u"---\ntitle: x"_qs, ". ."},
        {"code, blanks and fence lines stay plain", u"```\nText\n===\n```\n\nText\n==="_qs, ". . . . . h1 u"},
        {"an unclosed fence holds the rest", u"~~~\na|b\n-|-"_qs, ". . ."},
        {"CR LF lines", u"Title\r\n===\r\na|b\r\n-|-\r\nc"_qs, "h1 u th td tr"},
        {"paragraph separators", u"Title\u2029---\u2029"_qs, "h2 u"},
        {"a line separator does not end a line", u"a\u2028b\n==="_qs, "h1 u"},
        {"a table header must not be deeply indented", u"    a|b\n-|-"_qs, ". ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roles(c.text), c.roles);
    }
}

TEST(BlockMap, BoundsParagraphsAndTables)
{
    // Only the last 200 lines of a long paragraph become the heading.
    EXPECT_EQ(roles(lines(u"word", 250) + u"==="_qs), repeated(".", 50) + " " + repeated("h1", 200) + " u");

    // 999 body rows, then the next line starts a block of its own.
    const QString table = u"a|b\n-|-\n"_qs + lines(u"1|2", 1000) + u"---"_qs;
    // The last "1|2" line is no longer a row but begins a paragraph, and the "---" after it then
    // makes it an h2.
    EXPECT_EQ(roles(table), "th td " + repeated("tr", 999) + " h2 u");
}

TEST(BlockMap, ContextHoldsTheFenceAndRole)
{
    const QString text = u"a|b\n-|-\n```\ncode\n```"_qs;
    // The lines start at 0 (header), 4 (delimiter), 8 (opening fence), 12 (code) and 17 (closing
    // fence).
    const BlockMap map(text);
    EXPECT_EQ(map.context(0), (LineContext{std::nullopt, LineRole::table(TablePart::header), LineRole::plain()}));
    EXPECT_EQ(map.context(12), (LineContext{CodeFence{u'`', 3}, LineRole::plain(), LineRole::plain()}));
    EXPECT_EQ(map.context(17).fence, (CodeFence{u'`', 3}));
    // The opening fence line is not yet inside the fence, while the closing line still is.
    EXPECT_EQ(map.context(8).fence, std::nullopt);
    // The count is about updates, so a map that was only built has none.
    EXPECT_EQ(map.linesRead(), 0);
    EXPECT_EQ(BlockMap(u""_qs).context(0), LineContext{});
}

TEST(BlockMapUpdate, ReturnsTheFurtherLinesToRestyle)
{
    using notes::Edit;
    // Each case has the text before, the edit as the range replaced and its new text, and the
    // range expected back as location and length in the text after the edit. Without its closing
    // fence, the third example has "Text" at 7 and 8 units to the end, all of which now fall
    // inside the code: {7, 8}. The range is a single span, so it can also take in the edited line
    // when lines on both sides change, as with the broken delimiter row.
    const notes::UpdateCase cases[] = {
        {"typing an equals sign under a line", u"Title\n\nx"_qs, Edit{{6, 0}, u"="_qs}, TextRange{0, 6}},
        {"typing plain text changes nothing else", u"Title\n===\n\nabc"_qs, Edit{{12, 0}, u"d"_qs}, std::nullopt},
        {"breaking a delimiter row", u"a|b\n-|-\n1|2\n"_qs, Edit{{5, 1}, u"x"_qs}, TextRange{0, 12}},
        {"deleting a closing fence", u"```\nx\n```\nText\n==="_qs, Edit{{6, 3}, u""_qs}, TextRange{7, 8}},
        {"making front matter", u"--\ntitle: x\n---\nbody\n"_qs, Edit{{0, 0}, u"-"_qs}, TextRange{4, 13}},
        // The old closing line was replaced, yet the front matter ends where it did: the
        // fences are still looked for from that end.
        {"retyping the front matter's closing line", u"---\na\n---\nxy\nz"_qs, Edit{{8, 4}, u"-\n"_qs},
         std::nullopt},
        {"typing at the very end", u"Title\n"_qs, Edit{{6, 0}, u"="_qs}, TextRange{0, 6}},
        {"deleting at the very end", u"a\n=\n"_qs, Edit{{2, 2}, u""_qs}, TextRange{0, 2}},
        {"emptying the text", u"a\n===\n"_qs, Edit{{0, 6}, u""_qs}, std::nullopt},
    };
    notes::expectUpdates(cases, [](const QString& text) { return BlockMap(text); });
}

TEST(BlockMapUpdate, RebuildsOnAReportThatDoesNotFit)
{
    const QString text = u"a\n==="_qs;
    // The first report starts before the text, and the second ends at 12 in a text of 5 units.
    // Taken as they stand, they would lead to positions outside the text, so the whole text is
    // read anew and returned as {0, 5}.
    const TextRange reports[] = {{-1, 1}, {3, 9}, {0, 1}};
    for (const TextRange& r : reports) {
        // The map starts from an unrelated text, so patching it would not be enough to make it
        // equal to a fresh one.
        BlockMap map(u"b"_qs);
        // The last report claims more units were replaced than there were.
        EXPECT_EQ(map.update(text, r, r.location < 0 || r.end() > text.size() ? 0 : 4), (TextRange{0, 5}));
        EXPECT_EQ(map, BlockMap(text));
    }
}

TEST(BlockMapUpdate, ReadsAtMostTheBudgetAroundAnEditInALongParagraph)
{
    // 5000 lines without a blank line, underlined at the end: the last 200 are a heading.
    const QString before = lines(u"word", 5000) + u"==="_qs;
    BlockMap map(before);
    const notes::Edit edit{{2500 * 5, 0}, u"x"_qs};
    const QString after = edit.applied(before);
    EXPECT_EQ(map.update(after, edit.edited(), edit.delta()), std::nullopt);
    // The lines before the edited one, that line itself, and the lines after it: 2003 in all, out
    // of 5001.
    EXPECT_EQ(map.linesRead(), 1001 + 1 + 1001);
    EXPECT_EQ(map, BlockMap(after));
}

TEST(BlockMapUpdate, KeepsShapesBeyondTheBudget)
{
    // The underline lies beyond the forward budget: the heading lines inside the re-read
    // stretch keep the role it gave them.
    const QString heading = lines(u"word", 1100) + u"==="_qs;
    BlockMap map(heading);
    const notes::Edit typed{{50 * 5, 0}, u"x"_qs};
    map.update(typed.applied(heading), typed.edited(), typed.delta());
    EXPECT_EQ(map, BlockMap(typed.applied(heading)));

    // So they keep it even when the edit took it away; only a fresh build sees that.
    map = BlockMap(heading);
    const notes::Edit quoted{{0, 0}, u"> "_qs};  // a quote paragraph takes no shape
    const QString after = quoted.applied(heading);
    map.update(after, quoted.edited(), quoted.delta());
    const qsizetype line950 = 950 * 5 + 2;
    EXPECT_EQ(map.context(line950).role, LineRole::setextHeading(HeadingLevel::h1));
    // Read as a whole, the "===" merely continues the quote's paragraph and underlines nothing.
    EXPECT_EQ(BlockMap(after).context(line950).role, LineRole::plain());
}

TEST(BlockMapUpdate, MatchesAFreshMapAndCoversEveryChangedLine)
{
    // The helper gets one function that builds a map from a text and one that looks up a line. The
    // second returns the whole context, not just the role, so a line whose fence changes while its
    // role stays plain also counts as different.
    notes::checkRandomEdits(
        77031, 5000, 8, [](const QString& text) { return BlockMap(text); },
        [](const BlockMap& map, qsizetype location) { return map.context(location); });
}
