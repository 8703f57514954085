/*
 * Checks the parser that reads one wiki link at a given unit of a line, and what is read from its
 * result. The parser returns ranges into the line rather than copies, so the same line is needed
 * again to get the texts; the helper above the tests does this to compare a whole link as one
 * string. The parser can also be given an end it must not pass and a test for units that other
 * syntax has already claimed.
 */
#include "core/markdown/WikiLink.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

using namespace pennwick;

namespace {

// The link as its parts' texts: "range | target # heading | text | size", "embed" first.
QString describe(QStringView line, const std::optional<WikiLink>& link)
{
    // A failed parse becomes "none", so cases with and without a link fit one table.
    if (!link)
        return QStringLiteral("none");
    const auto part = [&](const UnitRange& r) { return line.sliced(r.lower, r.length()).toString(); };
    QString out = link->isEmbed ? QStringLiteral("embed ") : QString();
    out += QStringLiteral("%1..<%2 [%3]").arg(link->range.lower).arg(link->range.upper).arg(part(link->target));
    if (link->heading)
        out += QStringLiteral(" #[%1]").arg(part(*link->heading));
    if (link->text)
        out += QStringLiteral(" text[%1]").arg(part(*link->text));
    if (link->size)
        out += QStringLiteral(" size[%1]").arg(part(*link->size));
    return out;
}

}  // namespace

TEST(WikiLinkParse, ReadsTargetHeadingTextAndSize)
{
    struct Case { const char16_t* line; const char16_t* expected; };
    // Upper ends are exclusive. An escaped bar still splits, and its backslash belongs to neither
    // part: "[[a\|b\|c]]" gives the target "a" and the text "b\|c". A size needs an embed, a
    // target ending in a picture's extension, and digits; without one of these, as with "wide" or
    // the space after ".png", the part is plain text.
    const Case cases[] = {
        {u"[[Note]]", u"0..<8 [Note]"},
        {u"[[Note#Part|shown]]", u"0..<19 [Note] #[Part] text[shown]"},
        {u"[[Note|a|b]]", u"0..<12 [Note] text[a|b]"},
        {u"[[Note|]]", u"0..<9 [Note] text[]"},
        {u"[[a#b#c]]", u"0..<9 [a] #[b#c]"},
        {u"[[a#]]", u"0..<6 [a] #[]"},
        {u"[[a|b#c]]", u"0..<9 [a] text[b#c]"},
        {u"[[a\\#b]]", u"0..<8 [a\\#b]"},
        {u"[[a\\|b]]", u"0..<8 [a] text[b]"},
        {u"[[a\\|b\\|c]]", u"0..<11 [a] text[b\\|c]"},
        {u"[[a\\b]]", u"0..<7 [a\\b]"},
        {u"[[ x ]]", u"0..<7 [ x ]"},
        {u"[[a]]]", u"0..<5 [a]"},
        {u"[[a]] and [[b]]", u"0..<5 [a]"},
        {u"![[pic.png|300]]", u"embed 0..<16 [pic.png] size[300]"},
        {u"![[pic.PNG|300x200]]", u"embed 0..<20 [pic.PNG] size[300x200]"},
        {u"![[pic.png|wide]]", u"embed 0..<17 [pic.png] text[wide]"},
        {u"![[Note|300]]", u"embed 0..<13 [Note] text[300]"},
        {u"[[pic.png|300]]", u"0..<15 [pic.png] text[300]"},
        {u"![[pic.png |300]]", u"embed 0..<17 [pic.png ] text[300]"},
        {u"![[pic.png#top|300]]", u"embed 0..<20 [pic.png] #[top] size[300]"},
        {u"![[.png|300]]", u"embed 0..<13 [.png] size[300]"},
        {u"![[pic.png]]", u"embed 0..<12 [pic.png]"},
        // no link
        {u"[[#Part]]", u"none"},
        {u"[[]]", u"none"},
        {u"[[   ]]", u"none"},
        {u"[[\t\t]]", u"none"},
        {u"[[a]b]]", u"none"},
        {u"[[a[b]]", u"none"},
        {u"[[a\\[b]]", u"none"},
        {u"[[a\\]b]]", u"none"},
        {u"![a]]", u"none"},
        {u"!x[[a]]", u"none"},
        {u"[[a", u"none"},
        {u"[[a]", u"none"},
        {u"[x[a]]", u"none"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(describe(line, WikiLink::parse(line, 0, line.size())), QString::fromUtf16(c.expected)) << line.toStdString();
    }
}

TEST(WikiLinkParse, StaysWithinTheAllowedEnd)
{
    const QString line = QStringLiteral("x [[Note]] y");
    // The link takes units 2 to 9, so 10 is the smallest end that still holds it.
    EXPECT_EQ(describe(line, WikiLink::parse(line, 2, 10)), QStringLiteral("2..<10 [Note]"));
    EXPECT_EQ(describe(line, WikiLink::parse(line, 2, 9)), QStringLiteral("none"));  // the second "]" lies outside
    EXPECT_EQ(describe(line, WikiLink::parse(line, 2, 4)), QStringLiteral("none"));  // nothing after "[["
    EXPECT_EQ(describe(line, WikiLink::parse(line, 2, 3)), QStringLiteral("none"));
}

TEST(WikiLinkParse, TakenUnitsAreNoSyntax)
{
    struct Case { const char16_t* line; qsizetype start; std::set<qsizetype> taken; const char16_t* expected; };
    // Each set holds the units that count as taken. In the second case the brackets are free, but
    // units 4 to 6 between them are not, and that alone undoes the link.
    const Case cases[] = {
        {u"`[[a]]`", 1, {0, 1, 2, 3, 4, 5, 6}, u"none"},  // the link lies inside a code span
        {u"[[a `b` c]]", 0, {4, 5, 6}, u"none"},          // a code span inside the link
        {u"[[a\\|b]]", 0, {3, 4}, u"0..<8 [a] text[b]"},  // the escape pair is not tested
        {u"[[a\\#b]]", 0, {3, 4}, u"0..<8 [a\\#b]"},
        {u"[[a]]", 0, {4}, u"none"},                      // a closing bracket
        {u"[[a]]", 0, {1}, u"none"},
        {u"x[[a]]", 1, {0}, u"1..<6 [a]"},                // units outside the link do not count
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        const auto taken = [&](qsizetype i) { return c.taken.count(i) > 0; };
        EXPECT_EQ(describe(line, WikiLink::parse(line, c.start, line.size(), taken)), QString::fromUtf16(c.expected))
            << line.toStdString();
    }
}

TEST(WikiLinkSize, IsOneOrTwoDigitRunsSplitByLowerX)
{
    struct Case { const char16_t* units; bool isSize; };
    // The escaped units are full-width digits, which a Unicode digit test would accept; a size
    // takes ASCII digits.
    const Case cases[] = {
        {u"300", true}, {u"300x200", true}, {u"0x0", true},
        {u"", false}, {u"x200", false}, {u"300x", false}, {u"300x200x1", false}, {u"300X200", false},
        {u" 300", false}, {u"\uff13\uff10\uff10", false}, {u"x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WikiLink::isSize(QStringView(c.units)), c.isSize) << QString::fromUtf16(c.units).toStdString();
}

TEST(WikiLinkTargetText, ReadsTheTargetUnitsWithRepair)
{
    const QString line = QStringLiteral("[[ Idea ]]");
    const auto link = WikiLink::parse(line, 0, line.size());
    // The parts below are read through the optional, so the test has to stop here if there is no
    // link.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->targetText(line), QStringLiteral(" Idea "));
    // The target covers units 2 to 7 of the full line, but this one has five units: the result is
    // empty instead of a read past the end.
    EXPECT_EQ(link->targetText(u"[[ Id"), std::nullopt);

    QString broken = QStringLiteral("[[a") + QChar(0xD800) + QStringLiteral("b]]");
    const auto lone = WikiLink::parse(broken, 0, broken.size());
    ASSERT_TRUE(lone);
    EXPECT_EQ(lone->targetText(broken), QStringLiteral("a\uFFFDb"));

    // The counterpart: a complete pair must come through the repair unchanged.
    const QString emoji = QString::fromUcs4(U"[[\U0001F600]]");
    const auto pair = WikiLink::parse(emoji, 0, emoji.size());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->targetText(emoji), QString::fromUcs4(U"\U0001F600"));
}
