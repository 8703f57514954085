/*
 * Checks how a note's leading block between dash lines is located and how its lines become name
 * and value pairs. Both halves are driven by literal text: one table pairs a text with the
 * expected length of the block, the other pairs the block's inner lines with the expected
 * properties. The property tests wrap those lines in dash lines first, so they pass through the
 * same delimiter rules that the range tests pin down. The cases share no state, and a new rule
 * usually needs only a new table row.
 */
#include "core/markdown/FrontMatter.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace pennwick {
// Sits in the namespace of the printed type because GoogleTest finds it by argument-dependent
// lookup; a failed comparison then shows name=value pairs rather than raw bytes.
static void PrintTo(const NoteProperty& p, std::ostream* os)
{
    *os << p.name.toStdString() << "=" << p.value.toStdString();
}
}  // namespace pennwick

namespace {

// Each line adds five characters and no dashes, so the count alone decides on which line the
// closing dashes fall.
QString repeatedLines(qsizetype count)
{
    QString s;
    for (qsizetype i = 0; i < count; ++i)
        s += u"k: v\n";
    return s;
}

struct RangeCase {
    const char* name;
    QString text;
    // Counted in UTF-16 units from the start of the text; nullopt means no front matter is found.
    // No location is stored, since a block that is found must start at 0.
    std::optional<qsizetype> length;
};

}  // namespace

TEST(FrontMatterRange, FindsTheBlockBetweenTwoDashLines)
{
    // The length takes in the closing line and its line end, if it has one: "---\na: b\n---\nbody"
    // gives 4 + 5 + 4 = 13, and the same block ending at its last dash gives 12.
    const RangeCase cases[] = {
        {"empty text", u""_qs, std::nullopt},
        {"only an opening line", u"---"_qs, std::nullopt},
        {"opening line and line end only", u"---\n"_qs, std::nullopt},
        {"unclosed", u"---\na: b\n"_qs, std::nullopt},
        {"closed, with body", u"---\na: b\n---\nbody"_qs, 13},
        {"closing line at the end without line end", u"---\na: b\n---"_qs, 12},
        {"adjacent dash lines", u"---\n---\n"_qs, 8},
        {"trailing spaces and tabs allowed", u"--- \t\na\n---  \nx"_qs, 14},
        {"leading space before the opening line", u" ---\na\n---\n"_qs, std::nullopt},
        {"leading space before the closing line", u"---\na\n ---\n"_qs, std::nullopt},
        {"four dashes do not open", u"----\na\n---\n"_qs, std::nullopt},
        {"CR LF line ends", u"---\r\na: b\r\n---\r\nbody"_qs, 16},
        {"CR line ends", u"---\ra\r---\rbody"_qs, 10},
        {"paragraph separators", u"---\u2029a\u2029---\u2029"_qs, 10},
        {"a line separator does not end a line", u"---\u2028a\n---\n"_qs, std::nullopt},
        {"closed by the end-of-document line", u"---\na: b\n...\nbody\n---\n"_qs, 13},
        {"end-of-document line with trailing spaces", u"---\na\n... \nx"_qs, 11},
        {"four dots do not close", u"---\na\n....\n---\n"_qs, 15},
        {"the end-of-document line does not open", u"...\na\n...\n"_qs, std::nullopt},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = FrontMatter::range(c.text);
        if (!c.length) {
            EXPECT_FALSE(r);
        } else {
            // Must be the ASSERT form: the next lines dereference the optional, so a missing range
            // has to leave the test here.
            ASSERT_TRUE(r);
            EXPECT_EQ(r->location, 0);
            EXPECT_EQ(r->length, *c.length);
        }
    }
}

TEST(FrontMatterRange, ClosingLineMustBeWithinTheNext999Lines)
{
    // Line 0 opens; lines 1 to 998 are properties, so the closing line is line 999.
    const QString within = u"---\n"_qs + repeatedLines(998) + u"---\nrest"_qs;
    ASSERT_TRUE(FrontMatter::range(within));
    // The 4 is the length of "rest", the body after the closing line, which the range must leave
    // out.
    EXPECT_EQ(FrontMatter::range(within)->length, within.size() - 4);

    const QString beyond = u"---\n"_qs + repeatedLines(999) + u"---\nrest"_qs;
    EXPECT_FALSE(FrontMatter::range(beyond));
}

TEST(FrontMatterProperties, ReadsTheSmallYamlSubset)
{
    struct Case {
        const char* name;
        QString block;  // the lines between the two dash lines
        // Compared as a whole vector, so order and count matter too.
        std::vector<NoteProperty> expected;
    };
    // Values are flat strings, with list items joined by a comma and a space: [plain, 'a, b', ~]
    // becomes "plain, a, b", where the quoted comma survives and the null item adds nothing.
    const Case cases[] = {
        {"quoted title", u"title: \"Hello\""_qs, {{u"title"_qs, u"Hello"_qs}}},
        {"flow list with quoted comma and tilde",
         u"tags: [plain, 'a, b', ~]"_qs,
         {{u"tags"_qs, u"plain, a, b"_qs}}},
        {"null value", u"draft: null\nnone: ~"_qs, {{u"draft"_qs, u""_qs}, {u"none"_qs, u""_qs}}},
        {"block list, second item indented", u"tags:\n- one\n  - two"_qs, {{u"tags"_qs, u"one, two"_qs}}},
        {"folded block text", u"summary: >\n  first line\n  second line"_qs,
         {{u"summary"_qs, u"first line second line"_qs}}},
        {"block text closes at an unindented line", u"s: |\n  a\nb: c\n  d"_qs,
         {{u"s"_qs, u"a"_qs}, {u"b"_qs, u"c d"_qs}}},
        {"nested key", u"author:\n  name: Ann"_qs, {{u"author"_qs, u"name: Ann"_qs}}},
        {"nested keys join with commas", u"a:\n  x: 1\n  y:\n  z: [p, q]"_qs, {{u"a"_qs, u"x: 1, y, z: p, q"_qs}}},
        {"comment ignored", u"# note\nk: v"_qs, {{u"k"_qs, u"v"_qs}}},
        {"plain words fold into the previous value", u"k: v\nmore words"_qs, {{u"k"_qs, u"v more words"_qs}}},
        {"words and items before any property are lost", u"lost\n- gone\nk: v"_qs, {{u"k"_qs, u"v"_qs}}},
        {"doubled apostrophe", u"k: 'it''s'"_qs, {{u"k"_qs, u"it's"_qs}}},
        {"quotation marks keep everything", u"k: \"a \\n 'b'\""_qs, {{u"k"_qs, u"a \\n 'b'"_qs}}},
        {"colon followed by a letter folds", u"k: v\nhttp:x"_qs, {{u"k"_qs, u"v http:x"_qs}}},
        {"colon and tab split", u"k:\tv"_qs, {{u"k"_qs, u"v"_qs}}},
        {"trailing colon gives an empty value", u"k:"_qs, {{u"k"_qs, u""_qs}}},
        {"quoted name", u"'my key': v"_qs, {{u"my key"_qs, u"v"_qs}}},
        {"empty name is no property", u"k: v\n: w"_qs, {{u"k"_qs, u"v : w"_qs}}},
        {"first split wins", u"k: a: b"_qs, {{u"k"_qs, u"a: b"_qs}}},
        {"a lone quote stays", u"k: \""_qs, {{u"k"_qs, u"\""_qs}}},
        {"empty flow list", u"k: []"_qs, {{u"k"_qs, u""_qs}}},
        {"no-break spaces are trimmed", u"k: \u00a0v\u00a0"_qs, {{u"k"_qs, u"v"_qs}}},
        {"a colon and no-break space do not split", u"k: v\nx:\u00a0y"_qs, {{u"k"_qs, u"v x:\u00a0y"_qs}}},
        {"ideographic space trims", u"\u3000k: v\u3000"_qs, {{u"k"_qs, u"v"_qs}}},
        {"vertical tab splits a line", u"k: v\u000bmore"_qs, {{u"k"_qs, u"v more"_qs}}},
        {"empty lines change nothing", u"k: v\n\n  \nl: w"_qs, {{u"k"_qs, u"v"_qs}, {u"l"_qs, u"w"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block carries no final line end because the wrapper adds one; the body line after
        // the closing dashes must never show up in the result.
        EXPECT_EQ(FrontMatter::properties(u"---\n"_qs + c.block + u"\n---\nbody\n"_qs), c.expected);
    }
}

TEST(FrontMatterProperties, NoBlockGivesNoProperties)
{
    EXPECT_TRUE(FrontMatter::properties(u"title: x\n"_qs).empty());
    EXPECT_TRUE(FrontMatter::properties(u"---\ntitle: x\n"_qs).empty());
    // A closed block with nothing inside also gives an empty list, so callers can't tell it from a
    // missing block by this result.
    EXPECT_TRUE(FrontMatter::properties(u"---\n---"_qs).empty());
    // The carriage return belongs to the line end and must not stick to the value.
    EXPECT_EQ(FrontMatter::properties(u"---\r\nk: v\r\n---"_qs), (std::vector<NoteProperty>{{u"k"_qs, u"v"_qs}}));
    EXPECT_EQ(FrontMatter::properties(u"---\nk: v\n...\n# Body\n"_qs), (std::vector<NoteProperty>{{u"k"_qs, u"v"_qs}}));
}
