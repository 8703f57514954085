/*
 * Checks the ways a wiki link or embed reaches the reading view: rewritten as Markdown text,
 * parsed into blocks, and looked up line by line as a picture. All of them read the note as one in
 * the Inbox folder and resolve names against the same small set of targets, so expected paths are
 * relative to Inbox.
 */
#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/PictureLine.h"
#include "core/markdown/ReadingText.h"
#include "testing/QtPrinters.h"
#include "testing/ReadingPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const FolderPath inbox(QStringList{u"Inbox"_qs});

const WikiTargets& targets()
{
    static const WikiTargets t({NotePath(inbox, u"Idea.md"_qs), NotePath(FolderPath(), u"Plan (draft).md"_qs)},
                               {ImageFile(FolderPath(QStringList{u"Inbox"_qs, u"Attachments"_qs}), u"pic.PNG"_qs)});
    return t;
}

QString body(const char16_t* text)
{
    const QString note = QString::fromUtf16(text);
    return WikiLinks::markdownBody(note, FrontMatter::range(note), inbox, targets());
}

}  // namespace

TEST(ReadingText, RewritesWikiLinksIntoMarkdown)
{
    struct Case {
        const char16_t* text;
        const char16_t* body;
    };
    // Names match without regard to letter case, but the link carries the file's real spelling,
    // pic.PNG. Plan (draft) lies one folder up, hence "../", and its space and parentheses are
    // percent-encoded since they could end the destination early. A backslash in a label is
    // doubled to stay literal. An embedded note becomes an ordinary link, and code is left as it
    // is.
    const Case cases[] = {
        {u"no links here\r\nat all", u"no links here\r\nat all"},
        {u"---\ntitle: [[Idea]]\n---\nplain", u"plain"},
        {u"See [[Idea]] now.\n", u"See [Idea](Idea.md) now.\n"},
        {u"See [[Idea.md|the idea]].", u"See [the idea](Idea.md)."},
        {u"See [[Idea.md]].", u"See [Idea](Idea.md)."},
        {u"[[Idea]] and [[Idea|again]]", u"[Idea](Idea.md) and [again](Idea.md)"},
        {u"![[pic.png]]", u"![pic.png](Attachments/pic.PNG)"},
        {u"[[pic.png]]", u"[pic.png](Attachments/pic.PNG)"},
        {u"![[Idea]]", u"[Idea](Idea.md)"},
        {u"[[Plan (draft)]] [[Idea|C:\\dir]]", u"[Plan (draft)](../Plan%20%28draft%29.md) [C:\\\\dir](Idea.md)"},
        {u"`[[Idea]]` stays", u"`[[Idea]]` stays"},
        {u"```\n[[Idea]]\n```\n[[Idea]]", u"```\n[[Idea]]\n```\n[Idea](Idea.md)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body(c.text), QString::fromUtf16(c.body)) << QString::fromUtf16(c.text).toStdString();
}

TEST(ReadingText, GivesWikiLinksAndEmbedsToTheReadingBlocks)
{
    const std::vector<MarkdownBlock> blocks =
        MarkdownBlock::blocks(u"See [[Idea]]\n\n![[pic.png]]"_qs, inbox, &targets());
    ASSERT_EQ(blocks.size(), 2u);
    AttributedText linked;
    linked.append(u"See ", {});
    linked.append(u"Idea", {{}, u"Idea.md"_qs, {}});
    EXPECT_EQ(blocks[0].text, linked);
    ASSERT_TRUE(blocks[1].kind.image());
    EXPECT_EQ(*blocks[1].kind.image(),
              (MarkdownImage{u"pic.png"_qs, ImageFile(FolderPath(QStringList{u"Inbox"_qs, u"Attachments"_qs}), u"pic.PNG"_qs)}));

    // Without targets the link stays literal text.
    EXPECT_EQ(MarkdownBlock::blocks(u"See [[Idea]]"_qs, inbox).front().text, AttributedText(u"See [[Idea]]"_qs));
}

TEST(ReadingText, EmbedLinesShowTheirPictures)
{
    // A picture that is not there still shows, as its placeholder.
    const QString note = u"text\n![[pic.png]]\n  ![[Idea]]  \n```\n![[pic.png]]\n```\n![[missing.png]]\n"_qs;
    const FenceMap fences(note, std::nullopt);
    // The embeds start at 5, 18, 36 and 53. The one at 18 names a note and the one at 36 is inside
    // a fence, which leaves 5 and 53.
    EXPECT_EQ(MarkdownImages::embedLines(note, fences, inbox, targets()), (std::vector<qsizetype>{5, 53}));
    EXPECT_EQ(MarkdownImages::lineImage(u"![[pic.png]]", false, inbox, &targets()),
              ImageFile(FolderPath(QStringList{u"Inbox"_qs, u"Attachments"_qs}), u"pic.PNG"_qs));
    // Without targets the name cannot be resolved to a file.
    EXPECT_EQ(MarkdownImages::lineImage(u"![[pic.png]]", false, inbox), std::nullopt);
}
