/*
 * Checks how NoteLinks writes Markdown links, spaces them within text and finds the URL at a
 * position in a line. Each test calls the functions directly with literal values and shares no
 * state with the others. Notes and folders are written as plain strings, which note() and folder()
 * turn into paths. An empty optional stands for no link, no neighbouring character or no URL,
 * depending on the test.
 */
#include "core/organizing/NoteLinks.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

TEST(NoteLinks, MarkdownLinkToANote)
{
    struct Case {
        const char16_t* target;
        const char16_t* from;
        const char16_t* link;
    };
    // Text and address are escaped differently: brackets get a backslash in the text, while the
    // address percent-encodes brackets, parentheses and spaces. The address is relative to the
    // folder of the writing note, so Notes/Daily needs two "../" to reach Projects.
    const Case cases[] = {
        {u"A/My Plan (old).md", u"A", u"[My Plan (old)](My%20Plan%20%28old%29.md)"},
        {u"A/[x] done.md", u"A", u"[\\[x\\] done](%5Bx%5D%20done.md)"},
        {u"Projects/Plan.md", u"Notes/Daily", u"[Plan](../../Projects/Plan.md)"},
        {u"README", u"", u"[README](README)"},
        {u".md", u"", u"[.md](.md)"},
    };
    for (const Case& c : cases) {
        const NotePath target = note(QString::fromUtf16(c.target));
        EXPECT_EQ(NoteLinks::markdownLink(target.folder, target.filename, folder(QString::fromUtf16(c.from))),
                  QString::fromUtf16(c.link));
    }
}

TEST(NoteLinks, DroppedItemsBecomeLinksToOtherNotes)
{
    struct Case {
        const char* name;
        std::vector<ProjectItem> items;
        std::optional<QString> links;
    };
    // The drop lands in A/self.md, so that note itself, folders and notes under .trash add no
    // link. When nothing remains the result is nullopt, not an empty string.
    const Case cases[] = {
        {"only the other note",
         {folderItem(u"A"_qs), noteItem(u"A/self.md"_qs), noteItem(u".trash/A/old.md"_qs), noteItem(u"B/other.md"_qs)},
         u"[other](../B/other.md)"_qs},
        {"in item order", {noteItem(u"A/z.md"_qs), noteItem(u"A/a.md"_qs)}, u"[z](z.md) [a](a.md)"_qs},
        {"only itself", {noteItem(u"A/self.md"_qs)}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoteLinks::markdownLinks(c.items, folder(u"A"_qs), u"self.md"_qs), c.links);
    }
}

TEST(NoteLinks, SpacesAroundAnInsertion)
{
    struct Case {
        std::optional<char16_t> before;
        std::optional<char16_t> after;
        const char16_t* result;
    };
    // A letter on either side asks for a space; whitespace, the no-break space included, or a
    // missing neighbour does not, nor does a full stop after the link.
    const Case cases[] = {
        {u'a', u'b', u" L "},
        {std::nullopt, u'b', u"L "},
        {u' ', std::nullopt, u"L"},
        {u'\n', u'\t', u"L"},
        {u'\u00A0', u'.', u"L "},
        {u'\xDE00', u'\xD83D', u"L"},  // the halves of an emoji on either side
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteLinks::spacedInsertion(u"L"_qs, c.before, c.after), QString::fromUtf16(c.result));
}

TEST(NoteLinks, UrlUnderAnOffsetOfALine)
{
    //                      0         1         2         3
    //                      0123456789012345678901234567890123456
    const QString line = u"See [Plan](Plan.md) and ![p](a%20b.png) x"_qs;
    struct Case {
        qsizetype offset;
        std::optional<QString> url;
    };
    const Case cases[] = {
        {3, std::nullopt},             // before the "["
        {4, u"Plan.md"_qs},            // the "["
        {7, u"Plan.md"_qs},            // in the text
        {14, u"Plan.md"_qs},           // in the address
        {18, u"Plan.md"_qs},           // the end of the address, before ")"
        {19, std::nullopt},            // past it
        {24, std::nullopt},            // the "!" of the image
        {25, u"a%20b.png"_qs},         // the image's "["
        {32, u"a%20b.png"_qs},
        {41, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = NoteLinks::urlAt(c.offset, line, std::nullopt);
        // FullyEncoded keeps the %20 of the image address. The default format of QUrl would decode
        // it to a space and the comparison would fail.
        EXPECT_EQ(url ? std::optional(url->toString(QUrl::FullyEncoded)) : std::nullopt, c.url) << c.offset;
    }
    EXPECT_EQ(NoteLinks::urlAt(1, u"[[Plan]] and plain text", std::nullopt), std::nullopt);
    // An empty address in angle brackets counts as no URL, not as an empty one.
    EXPECT_EQ(NoteLinks::urlAt(2, u"[x](<>)", std::nullopt), std::nullopt);
}

TEST(NoteLinks, NoUrlInsideOpenCodeFence)
{
    // The fence was opened on an earlier line, so only the third argument can tell that this text
    // is code.
    EXPECT_EQ(NoteLinks::urlAt(4, u"see [x](x.md)", CodeFence{u'`', 3}), std::nullopt);
    EXPECT_TRUE(NoteLinks::urlAt(4, u"see [x](x.md)", std::nullopt));
}
