#include "core/markdown/CodeFence.h"
#include "core/markdown/FrontMatter.h"
#include "core/markdown/tests/RandomNotes.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using text::TextRange;

namespace pennwick {
static void PrintTo(const CodeFence& f, std::ostream* os) { *os << char(f.character) << f.length; }
static void PrintTo(const CodeFence::Line& l, std::ostream* os)
{
    *os << l.start << " spaces, " << char(l.fence.character) << l.fence.length << (l.hasInfo ? " info" : "");
}
static void PrintTo(const FenceMap& m, std::ostream* os)
{
    *os << "header end " << m.headerEnd() << ":";
    for (qsizetype k = 0; k < m.size(); ++k) {
        *os << " " << m.entry(k).start << " ";
        PrintTo(m.entry(k).line, os);
        *os << " -> ";
        if (m.openAfter(k))
            PrintTo(*m.openAfter(k), os);
        else
            *os << "none";
        *os << ";";
    }
}
}  // namespace pennwick

namespace {

std::optional<CodeFence> fence(char16_t c, qsizetype n) { return CodeFence{c, n}; }

// One letter per line of `text` (lines as the editor sees them): "." outside a fence,
// "`" or "~" inside one, looked up at the line's start.
std::string fenceStates(const FenceMap& map, QStringView text)
{
    std::string out;
    for (qsizetype start : notes::paragraphStarts(text)) {
        const std::optional<CodeFence> f = map.fence(start);
        out += f ? char(f->character) : '.';
    }
    return out;
}

}  // namespace

TEST(CodeFenceLine, ParsesFenceLines)
{
    struct Case {
        QString line;
        std::optional<CodeFence::Line> expected;
    };
    const Case cases[] = {
        {u"```"_qs, CodeFence::Line{{u'`', 3}, 0, false}},
        {u"~~~"_qs, CodeFence::Line{{u'~', 3}, 0, false}},
        {u"``"_qs, std::nullopt},
        {u""_qs, std::nullopt},
        {u"   ```"_qs, CodeFence::Line{{u'`', 3}, 3, false}},
        {u"    ```"_qs, std::nullopt},
        {u"\t```"_qs, std::nullopt},
        {u"```swift"_qs, CodeFence::Line{{u'`', 3}, 0, true}},
        {u"``` \t"_qs, CodeFence::Line{{u'`', 3}, 0, false}},
        {u"```a`b"_qs, std::nullopt},
        {u"``` `"_qs, std::nullopt},
        {u"~~~ a`b"_qs, CodeFence::Line{{u'~', 3}, 0, true}},
        {u"`````"_qs, CodeFence::Line{{u'`', 5}, 0, false}},
        {u"~~~~~~~~ x"_qs, CodeFence::Line{{u'~', 8}, 0, true}},
        {u"``~"_qs, std::nullopt},
        {u"   "_qs, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(CodeFence::Line::parse(c.line), c.expected);
    }
}

TEST(CodeFenceLines, FindsFenceLinesAtLineStarts)
{
    const QString text = u"a\n```js\r\n~~~\u2029 ~~~~ \u2028```\n  x```\n```"_qs;
    const std::vector<FenceMapEntry> lines = CodeFence::lines(text, 0, text.size());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].start, 2);
    EXPECT_TRUE(lines[0].line.hasInfo);
    EXPECT_EQ(lines[1].start, 9);  // the LF after CR ends an empty line of its own
    // A line separator does not end a line: the run is followed by more text.
    EXPECT_EQ(lines[2].start, 13);
    EXPECT_EQ(lines[2].line, (CodeFence::Line{{u'~', 4}, 1, true}));
    EXPECT_EQ(lines[3].start, text.size() - 3);

    // A range that starts at a line start and ends without a line end.
    EXPECT_EQ(CodeFence::lines(text, 9, 3).size(), 1u);
    EXPECT_TRUE(CodeFence::lines(text, 9, 2).empty());

    // Ranges reaching outside the text are cut to it.
    EXPECT_EQ(CodeFence::lines(text, -4, 1000), lines);
    EXPECT_TRUE(CodeFence::lines(text, 100, 5).empty());
    EXPECT_EQ(CodeFence::line(text, 2, 1000), std::nullopt);  // the line runs on past its end
    EXPECT_EQ(CodeFence::line(text, 9, 12), (FenceMapEntry{9, {{u'~', 3}, 0, false}}));
}

TEST(CodeFenceLines, CrLfGivesTheSameEntriesAsLf)
{
    const QString lf = u"x\n```\ncode\n```\n"_qs;
    QString crlf = lf;
    crlf.replace(u"\n"_qs, u"\r\n"_qs);
    const auto a = CodeFence::lines(lf, 0, lf.size());
    const auto b = CodeFence::lines(crlf, 0, crlf.size());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b[0].start, 3);
    EXPECT_EQ(b[1].start, 14);
    EXPECT_EQ(a[0].line, b[0].line);
}

TEST(FenceMap, TellsTheFenceOpenAtEachLine)
{
    struct Case {
        const char* name;
        QString text;
        std::string states;
    };
    const Case cases[] = {
        {"opening line gets the state before it", u"a\n```\nb\n```\nc"_qs, "..``."},
        {"four backticks close three", u"```\nb\n````\nc"_qs, ".``."},
        {"two backticks are content", u"```\n``\nc"_qs, ".``"},
        {"tildes do not close backticks", u"```\n~~~\nc"_qs, ".``"},
        {"a fence line with info does not close", u"```\n```js\nc\n```\nd"_qs, ".```."},
        {"three do not close four", u"````\n```\nc"_qs, ".``"},
        {"never closed stays open", u"~~~\na\n\nb"_qs, ".~~~"},
        {"indented closing line", u"```\na\n   ```\nb"_qs, ".``."},
        {"tilde fence", u"~~~ x\n```\n~~~~\nz"_qs, ".~~."},
        {"CR LF lines", u"```\r\na\r\n```\r\nb"_qs, ".``."},
        {"paragraph separators", u"```\u2029a\u2029```\u2029b"_qs, ".``."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fenceStates(FenceMap(c.text, std::nullopt), c.text), c.states);
    }
    const QString text = u"a\n```\nb"_qs;
    const FenceMap map(text, std::nullopt);
    EXPECT_EQ(map.fence(2), std::nullopt);
    EXPECT_EQ(map.fence(3), fence(u'`', 3));
    EXPECT_EQ(map.open(), (std::vector<std::optional<CodeFence>>{fence(u'`', 3)}));
}

TEST(FenceMap, LooksForFencesOnlyAfterTheFrontMatter)
{
    const QString text = u"---\n```\n---\n~~~\nx"_qs;
    const FenceMap map(text, TextRange{0, 12});
    EXPECT_EQ(map.headerEnd(), 12);
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map.entry(0).start, 12);
    EXPECT_EQ(fenceStates(map, text), "....~");
}

TEST(FenceMapUpdate, ReportsTheLinesWhoseFenceStateChanged)
{
    using notes::Edit;
    const notes::UpdateCase cases[] = {
        {"typing inside code changes nothing else", u"```\nab\n```\nc\n"_qs, Edit{{5, 0}, u"x"_qs}, std::nullopt},
        {"removing the closing fence opens the rest", u"```\na\n```\nb\nc"_qs, Edit{{6, 3}, u""_qs},
         TextRange{7, 3}},
        {"removing a closing fence runs to where states agree again",
         u"```\na\n```\nb\n```js\nc\n```\nd"_qs, Edit{{6, 3}, u"x"_qs}, TextRange{8, 8}},
        {"states that never agree again run to the end", u"```\na\n```\nb\n```\nc\n```\nd"_qs,
         Edit{{6, 3}, u"x"_qs}, TextRange{8, 13}},
        {"opening a fence at the end of a line", u"a\nb\nc"_qs, Edit{{1, 0}, u"\n```"_qs}, TextRange{6, 3}},
        {"a new line end moves the next line into the fence", u"```\na```"_qs, Edit{{5, 0}, u"\n"_qs},
         std::nullopt},
        // No fence line follows the edit and the state after the last one is unchanged.
        {"typing after the last fence changes nothing else", u"```\na\n```\nb\nc\nd"_qs, Edit{{10, 0}, u"x"_qs},
         std::nullopt},
        {"an edit at the end of the text", u"a\n```"_qs, Edit{{5, 0}, u"\nx"_qs}, std::nullopt},
        {"deleting everything", u"```\na\n```"_qs, Edit{{0, 9}, u""_qs}, std::nullopt},
    };
    notes::expectUpdates(cases, [](const QString& text) { return FenceMap(text, std::nullopt); });
}

TEST(FenceMapUpdate, MatchesAFreshMapAndCoversEveryChangedLine)
{
    notes::checkRandomEdits(
        20240611, 3000, 6, [](const QString& text) { return FenceMap(text, std::nullopt); },
        [](const FenceMap& map, qsizetype location) { return map.fence(location); });
}

// A fence map kept up to date as the block map keeps it when an edit moves the end of
// the front matter: told the header's new end rather than left to map the old one.
struct HeaderFences {
    FenceMap map;
    explicit HeaderFences(QStringView text) : map(text, FrontMatter::range(text)) {}
    std::optional<TextRange> update(QStringView text, TextRange edited, qsizetype delta)
    {
        const std::optional<TextRange> header = FrontMatter::range(text);
        return map.update(text, edited, delta, header ? header->end() : 0);
    }
    std::optional<CodeFence> fence(qsizetype location) const { return map.fence(location); }
    friend bool operator==(const HeaderFences&, const HeaderFences&) = default;
    friend void PrintTo(const HeaderFences& h, std::ostream* os) { PrintTo(h.map, os); }
};

TEST(FenceMapUpdate, FollowsAFrontMatterThatComesGoesOrGrows)
{
    using notes::Edit;
    const QString note = u"---\ntitle: x\n---\n```\na\n```\nb\n"_qs;
    const notes::UpdateCase cases[] = {
        // Typing before the opening line ends the front matter: its lines hold no fence, and
        // the fence after it stays as it was.
        {"typing before the opening line", note, Edit{{0, 0}, u"x"_qs}, std::nullopt},
        {"making front matter", u"--\ntitle: x\n---\n```\na\n"_qs, Edit{{0, 0}, u"-"_qs}, std::nullopt},
        // A fence line that was front matter now opens a fence over the rest of the note.
        {"unmaking front matter that holds a fence line", u"---\n```\n---\na\n"_qs, Edit{{0, 1}, u""_qs},
         TextRange{7, 6}},
        // The closing line typed: the front matter takes the line that opened a fence, so
        // the next fence line opens one rather than closing it.
        {"the front matter swallowing the line that opened a fence", u"---\n```\n--\na\n```\nb"_qs,
         Edit{{8, 0}, u"-"_qs}, TextRange{12, 7}},
        {"deleting the closing line", note, Edit{{13, 4}, u""_qs}, std::nullopt},
    };
    notes::expectUpdates(cases, [](const QString& text) { return HeaderFences(text); });
}

TEST(FenceMapUpdate, MatchesAFreshMapAndCoversEveryChangedLineAsTheFrontMatterMoves)
{
    notes::checkRandomEdits(
        20261218, 3000, 6, [](const QString& text) { return HeaderFences(text); },
        [](const HeaderFences& fences, qsizetype location) { return fences.fence(location); });
}

TEST(FenceMapUpdate, RefusesNothingAndRebuildsOnAReportThatDoesNotFit)
{
    const QString text = u"```\na"_qs;
    FenceMap map(u"b"_qs, std::nullopt);
    EXPECT_EQ(map.update(text, TextRange{3, 9}, 4), (TextRange{0, 5}));
    EXPECT_EQ(map, FenceMap(text, std::nullopt));
}

TEST(FenceMapChangedRange, ComparesTwoMapsAcrossAnEdit)
{
    // Typing "---" makes front matter that swallows the line that used to open a fence.
    const QString before = u"\n```\n---\na\n```\nb"_qs;
    const notes::Edit edit{{0, 0}, u"---"_qs};
    const QString after = edit.applied(before);
    const FenceMap old(before, std::nullopt);
    const FenceMap now(after, TextRange{0, 12});
    // From the old opening line to the end: "---" and "a" left the fence, "b" entered one.
    EXPECT_EQ(FenceMap::changedRange(old, now, after, edit.edited(), edit.delta()), (TextRange{4, 15}));
    EXPECT_EQ(FenceMap::changedRange(old, old, before, TextRange{0, 0}, 0), std::nullopt);

    // The only fence line went with the replaced text: the lines after it left the fence.
    const QString opened = u"x\n```\na\nb"_qs;
    const notes::Edit removal{{2, 4}, u""_qs};
    const QString closed = removal.applied(opened);
    EXPECT_EQ(FenceMap::changedRange(FenceMap(opened, std::nullopt), FenceMap(closed, std::nullopt), closed,
                                     removal.edited(), removal.delta()),
              (TextRange{2, 3}));
}
