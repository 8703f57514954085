/*
 * Checks how the short excerpt of a note is made from its text. cleanLine takes the markup out of
 * a single line, fromText joins the first cleaned lines and leaves out a first line equal to the
 * title, and shortened cuts the result at 200 characters. fromStart does the same from the
 * beginning of a text, and answers only if the rest could not change the result. The expected
 * values count characters as a reader sees them, not code units.
 */
#include "core/project-model/NoteExcerpt.h"
#include "core/text/Text.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Gives the empty string for a count of zero or less.
QString repeated(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const QString ellipsis = QStringLiteral("\u2026");

}  // namespace

// A line of nothing but markup comes out empty, and the excerpt then passes over it. Marks that do
// not form markup where they stand remain as text.
TEST(NoteExcerptCleanLine, TakesOutBlockAndInlineMarkup)
{
    struct Case {
        const char16_t* line;
        const char16_t* cleaned;
    };
    // Prefixes go one after another: "> - [ ] [x] Both marks" loses the quote, the bullet and both
    // boxes. A star between spaces stays, so "2 * 3" is kept while "2*3" gives "23". An underscore
    // stays between letters or digits. A link's target ends at the first closing parenthesis, so
    // notes/a_(b).md leaves ".md)" behind. A backslash goes before a sign such as "*" or "$", but
    // stays before a letter and at the end of the line.
    const Case cases[] = {
        // block prefixes, repeated until none is left
        {u"> > Quoted", u"Quoted"},
        {u"12) Step", u"Step"},
        {u"3. Step", u"Step"},
        {u"1.5 kg", u"1.5 kg"},
        {u"#tag here", u"#tag here"},
        {u"### Heading", u"Heading"},
        {u"###", u""},
        {u"- [ ] Milk", u"Milk"},
        {u"- [x] **Bread**", u"Bread"},
        {u"* [X] Done", u"Done"},
        {u"> - [ ] [x] Both marks", u"Both marks"},
        {u"-item", u"-item"},
        {u"  \t+ indented", u"indented"},
        // thematic breaks and tables
        {u"---", u""},
        {u"***", u""},
        {u"_ _ _", u""},
        {u"- - -", u""},
        {u"--", u"--"},
        {u"-*-", u"--"},
        {u"| Name | Qty |", u"Name Qty"},
        {u"| **Bold** | `x` |", u"Bold x"},
        {u"|---|:--:|", u""},
        {u"--- | ---", u""},
        {u"---\t| ---", u"---\t| ---"},  // a tab is no delimiter-row character
        {u"a | b", u"a | b"},
        // fences go, code between them is kept as text
        {u"```swift", u""},
        {u"~~~", u""},
        {u"  ```", u""},
        {u"``", u"``"},
        {u"let x = 1", u"let x = 1"},
        // links and images
        {u"See [the *docs*](notes/a_(b).md) now", u"See the docs.md) now"},
        {u"![Logo](logo.png) Welcome", u"Welcome"},
        {u"Intro ![x](y.png) text", u"Intro text"},
        {u"Intro![x](y.png) text", u"Intro text"},
        {u"![alt]", u"![alt]"},
        {u"[label] (not a link)", u"[label] (not a link)"},
        {u"[open](no close", u"[open](no close"},
        {u"[[Wiki Page]]", u"[[Wiki Page]]"},
        {u"[a [b] c](x)", u"a [b] c"},
        {u"[outer [inner](x) more](y)", u"outer inner more"},
        // code spans keep their content
        {u"`a*b`", u"a*b"},
        {u"`` x ` y ``", u"x ` y"},
        {u"`alone", u"`alone"},
        {u"x ```a`` b```", u"x a`` b"},
        {u"``a```", u"a`"},  // two backticks close on the first two of the three
        // emphasis, strikethrough and underscores
        {u"snake_case_name", u"snake_case_name"},
        {u"_under_", u"under"},
        {u"__bold__ text", u"bold text"},
        {u"2 * 3", u"2 * 3"},
        {u"2*3", u"23"},
        {u"~5 min", u"~5 min"},
        {u"~~gone~~", u"gone"},
        {u"a ~~ b", u"a ~~ b"},
        {u"caf\u00e9_2", u"caf\u00e9_2"},
        {u"x_\u0663", u"x_\u0663"},  // an Arabic-Indic digit is a number
        {u"a_!", u"a!"},
        // escapes
        {u"\\*not bold\\*", u"*not bold*"},
        {u"C:\\Users", u"C:\\Users"},
        {u"50\\$ and \\\\", u"50$ and \\"},
        {u"end\\", u"end\\"},
        // surrounding space set
        {u"\u00a0 text \u2003", u"text"},
    };
    // fromUtf16 is given no length and reads up to the terminating zero, so a row can't contain a
    // zero character.
    for (const Case& c : cases)
        EXPECT_EQ(NoteExcerpt::cleanLine(QString::fromUtf16(c.line)), QString::fromUtf16(c.cleaned))
            << QString::fromUtf16(c.line).toStdString();
}

// In the first line only the opening star carries the accent and stays; the closing one is bare
// and goes.
TEST(NoteExcerptCleanLine, ReadsWholeCharacters)
{
    // A mark that carries a combining accent is no longer that mark.
    EXPECT_EQ(NoteExcerpt::cleanLine(u"*\u0301x*"), u"*\u0301x");
    EXPECT_EQ(NoteExcerpt::cleanLine(u"#\u0301 x"), u"#\u0301 x");
    // An escaped emoji sequence is copied whole.
    EXPECT_EQ(NoteExcerpt::cleanLine(u"\\\u2764\ufe0f ok"), u"\u2764\ufe0f ok");
}

TEST(NoteExcerptCleanLine, CleansALongLineAsAShortOne)
{
    // Longer than most lines, with markup on both sides of its 256th character.
    const QString long300 = repeated(u"a"_qs, 300);
    // The bold marks open at the start and close after 300 letters, so the pair has to be handled
    // as one however far apart its ends are.
    EXPECT_EQ(NoteExcerpt::cleanLine(u"> **"_qs + long300 + u"** [link](x) `c`"_qs), long300 + u" link c"_qs);
    EXPECT_EQ(NoteExcerpt::cleanLine(u"| "_qs + long300 + u" | **b** |"_qs), long300 + u" b"_qs);
}

// The title is compared with the first line that is not empty once cleaned, ignoring case and
// accent spelling. "STRASSE" matches "straße" only under full case folding, which turns ß into ss.
TEST(NoteExcerptFromText, KeepsTheFirstLinesWithoutTheTitle)
{
    struct Case {
        const char* name;
        QString text;
        QString title;
        QString excerpt;
    };
    QString twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += QStringLiteral("line %1\n").arg(i);
    // In "shortened across lines" the a's, the b's and two line feeds make 192 characters, so the
    // 200th falls among the c's; that word is dropped whole, and the line feed before it too. The
    // next row has 150 accented letters, a line feed and 60 b's, 211 characters but 361 code
    // units. Counting units would cut inside the first word.
    const Case cases[] = {
        {"heading equal to the title", u"# Groceries\n\n- [ ] Milk\n- [x] **Bread**\n"_qs, u"Groceries"_qs,
         u"Milk\nBread"_qs},
        {"title case ignored", u"# Groceries\n\n- [ ] Milk\n- [x] **Bread**\n"_qs, u"groceries"_qs, u"Milk\nBread"_qs},
        {"title case folded fully", u"STRASSE\nnext"_qs, u"stra\u00dfe"_qs, u"next"_qs},
        {"title compared canonically", u"Cafe\u0301\nnext"_qs, u"Caf\u00e9"_qs, u"next"_qs},
        {"only the first line is compared", u"Other\nGroceries"_qs, u"Groceries"_qs, u"Other\nGroceries"_qs},
        {"markup-only first lines do not count as first", u"---\n***\n# Trip\nDay one"_qs, u"Trip"_qs,
         u"Day one"_qs},
        {"every line break", u"a\r\nb\rc\u2028d\u2029e\u0085f\u000bg\u000ch"_qs, u"x"_qs,
         u"a\nb\nc\nd\ne\nf\ng\nh"_qs},
        {"eight lines after the title", u"T\n"_qs + twenty, u"T"_qs,
         u"line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8"_qs},
        {"front matter is cleaned like text", u"---\ntitle: Trip\n---\nBody"_qs, u"Note"_qs,
         u"title: Trip\nBody"_qs},
        {"only the title", u"# Plan\n"_qs, u"Plan"_qs, u""_qs},
        {"only markup", u"```\n---\n|--|\n"_qs, u"Plan"_qs, u""_qs},
        {"empty", u""_qs, u"Plan"_qs, u""_qs},
        {"shortened across lines", repeated(u"a"_qs, 150) + u"\n"_qs + repeated(u"b"_qs, 40) + u"\n"_qs
                                       + repeated(u"c"_qs, 30) + u"\n**d**\ne"_qs,
         u"x"_qs, repeated(u"a"_qs, 150) + u"\n"_qs + repeated(u"b"_qs, 40) + ellipsis},
        {"shortened by characters, not units", repeated(u"e\u0301"_qs, 150) + u"\n"_qs + repeated(u"b"_qs, 60)
                                                   + u"\nc"_qs,
         u"x"_qs, repeated(u"e\u0301"_qs, 150) + ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteExcerpt::fromText(c.text, c.title), c.excerpt) << c.name;
}

// The start may break off anywhere, so its last line is trusted only when a line break follows it.
TEST(NoteExcerptFromStart, DecidesOnlyWhenItsLinesAreEnough)
{
    QString twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += QStringLiteral("line %1\n").arg(i);
    struct Case {
        const char* name;
        QString start;
        // Without a value, the start is not enough and more of the text is needed. This differs
        // from an empty excerpt: fromText gives one for an empty text, fromStart gives nothing.
        std::optional<QString> excerpt;
    };
    // Seven full lines and "line" do not decide, since the eighth may go on. A final carriage
    // return does not help either: a line feed may follow and belong to the same break. The row
    // with 150 a's and 60 b's decides with fewer than eight lines, because it is past 200
    // characters already.
    const Case cases[] = {
        {"eight lines", twenty, u"line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8"_qs},
        {"enough characters", repeated(u"a"_qs, 150) + u"\n"_qs + repeated(u"b"_qs, 60) + u"\nc"_qs,
         repeated(u"a"_qs, 150) + ellipsis},
        {"too few lines", u"# T\nline 1\nline 2\n"_qs, std::nullopt},
        {"a last line that may go on", u"line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline"_qs,
         std::nullopt},
        {"a line feed that may follow", u"line 1\nline 2\r"_qs, std::nullopt},
        {"empty", u""_qs, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteExcerpt::fromStart(c.start, u"T"), c.excerpt) << c.name;
        if (c.excerpt) {
            // The promise behind an answer: with more text added, the full reading gives the same
            // excerpt.
            EXPECT_EQ(NoteExcerpt::fromText(c.start + u"\nmore"_qs, u"T"), *c.excerpt) << c.name;
        }
    }
}

// The cut goes back to the last white space so that no word is broken, then drops spaces and
// punctuation left at the end before adding the ellipsis.
TEST(NoteExcerptShortened, CutsBeforeAWordAndAddsAnEllipsis)
{
    // With a comma as the 200th character and a space right after it, the cut falls between words;
    // only the comma goes and 199 letters remain.
    const QString word199 = repeated(u"a"_qs, 199);
    struct Case {
        const char* name;
        QString text;
        QString shortened;
    };
    // Exactly 200 characters pass unchanged and get no ellipsis. A single word of 300 has no space
    // to go back to, so it is cut at 200. Where 300 full stops would all be trimmed away, the
    // first 200 are kept instead of nothing.
    const Case cases[] = {
        {"exactly 200 characters", repeated(u"a"_qs, 200), repeated(u"a"_qs, 200)},
        {"one word of 300", repeated(u"a"_qs, 300), repeated(u"a"_qs, 200) + ellipsis},
        {"comma before a space at the cut", word199 + u", more"_qs, word199 + ellipsis},
        {"cut inside a word", repeated(u"a"_qs, 150) + u" "_qs + repeated(u"b"_qs, 100),
         repeated(u"a"_qs, 150) + ellipsis},
        {"trailing punctuation and dashes go", repeated(u"a"_qs, 190) + u" \u2014:;.-, b"_qs + repeated(u"c"_qs, 20),
         repeated(u"a"_qs, 190) + ellipsis},
        {"a line feed counts as white space", repeated(u"a"_qs, 100) + u"\n"_qs + repeated(u"b"_qs, 150),
         repeated(u"a"_qs, 100) + ellipsis},
        {"nothing but punctuation keeps the first 200", repeated(u"."_qs, 300), repeated(u"."_qs, 200) + ellipsis},
        {"graphemes count once", repeated(u"e\u0301"_qs, 200) + repeated(u"\U0001F468\u200D\U0001F469"_qs, 1),
         repeated(u"e\u0301"_qs, 200) + ellipsis},
    };
    for (const Case& c : cases) {
        const QString result = NoteExcerpt::shortened(c.text);
        EXPECT_EQ(result, c.shortened) << c.name;
        // The limit applies to the text itself; the ellipsis may add one more character.
        EXPECT_LE(text::graphemeCount(result), NoteExcerpt::maxCharacters + 1) << c.name;
    }
    // An emoji sequence counts as one character toward the 200.
    const QString emoji = repeated(u"\U0001F44D\U0001F3FD"_qs, 200);
    // Each sign is a thumb with a skin tone, four code units, so 800 units count as 200 characters
    // and nothing is cut.
    EXPECT_EQ(NoteExcerpt::shortened(emoji), emoji);
}

// Plain runs are copied whole while markup is taken out character by character: the two
// must meet exactly wherever a character is more than one code unit, in either direction
// of writing, and across lines of any length or ending.
TEST(NoteExcerptFromText, KeepsTrickyTextExactly)
{
    struct Case {
        const char* name;
        QString text;
        QString excerpt;
    };
    // 3000 characters, far past the limit. Forty times "word " is exactly 200, and without the
    // last space the excerpt keeps 199 characters and the ellipsis.
    const QString longLine = repeated(u"word "_qs, 600);
    // An accented letter before an underscore still counts as a letter, so the underscore stays,
    // while a bare star after one is removed. A code span holding one space leaves only that
    // space, which is trimmed from the ends of the line.
    const Case cases[] = {
        {"markup between plain runs", u"Plain **bold** and _it_, [a link](u) `code` ~~gone~~ \\* ![i](x) end"_qs,
         u"Plain bold and it, a link code gone * end"_qs},
        {"marks carried by markup", u"*\u0301 e\u0301*x* a\u0308_b\u0308 ~\u0301~"_qs,
         u"*\u0301 e\u0301x a\u0308_b\u0308 ~\u0301~"_qs},
        {"emoji around markup", u"\U0001F44D\U0001F3FD **\U0001F1EB\U0001F1F7** \U0001F468\u200D\U0001F469_x_"_qs,
         u"\U0001F44D\U0001F3FD \U0001F1EB\U0001F1F7 \U0001F468\u200D\U0001F469x"_qs},
        {"right to left", u"\u05E9\u05DC\u05D5\u05DD **\u05E2\u05D5\u05DC\u05DD** [\u05E7\u05D9\u05E9\u05D5\u05E8](x)\n"
                          u"\u0645\u0631\u062D\u0628\u0627 _\u0628\u0627\u0644\u0639\u0627\u0644\u0645_ \u200F!"_qs,
         u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05E7\u05D9\u05E9\u05D5\u05E8\n"
         u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u200F!"_qs},
        {"a lone surrogate", u"a\xD800 **b**"_qs, u"a\xD800 b"_qs},
        {"CR LF and blank lines", u"# T\r\n\r\n**one**\r\n\r\n- two\r\nthree \r\n"_qs, u"one\ntwo\nthree"_qs},
        {"a long line with markup at both ends", u"**"_qs + longLine + u"[end](x)"_qs,
         repeated(u"word "_qs, 40).chopped(1) + ellipsis},
        {"space left at the ends by markup", u"` ` **x** ![i](y)\n![i](y) text"_qs, u"x\ntext"_qs},
        {"a title in markup", u"**[T](x)**\nbody"_qs, u"body"_qs},
        {"table cells", u"| **a** | e\u0301 | [l](x) |\nafter"_qs, u"a e\u0301 l\nafter"_qs},
    };
    // All rows share the title T. It removes the first line of two of them, "# T" and
    // "**[T](x)**", because the comparison is made after cleaning.
    for (const Case& c : cases)
        EXPECT_EQ(NoteExcerpt::fromText(c.text, u"T"), c.excerpt) << c.name;
}
