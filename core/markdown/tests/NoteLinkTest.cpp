#include "core/markdown/NoteLink.h"
#include "testing/MarkdownPrinters.h"
#include "testing/ProjectPaths.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using testpaths::folder;

QString urlText(const QString& destination)
{
    const auto url = NoteLink::url(destination);
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

}  // namespace

TEST(NoteLink, EscapesBracketsAndBackslashesInTitles)
{
    const std::pair<QString, QString> cases[] = {
        {u""_qs, u""_qs},
        {u"Plan"_qs, u"Plan"_qs},
        {u"[x] done"_qs, u"\\[x\\] done"_qs},
        {u"a\\b"_qs, u"a\\\\b"_qs},
        // A bracket with a combining mark still opens a link to the parser.
        {QStringLiteral("a]\u0301b"), QStringLiteral("a\\]\u0301b")},
    };
    for (const auto& [title, escaped] : cases)
        EXPECT_EQ(NoteLink::escapedTitle(title), escaped) << title.toStdString();
}

TEST(NoteLink, RelativePathsBetweenFolders)
{
    struct Case {
        const char16_t* target;
        const char16_t* filename;
        const char16_t* from;
        QStringList components;
        const char16_t* path;
    };
    const Case cases[] = {
        {u"Projects", u"Plan.md", u"Notes/Daily", {u".."_qs, u".."_qs, u"Projects"_qs, u"Plan.md"_qs},
         u"../../Projects/Plan.md"},
        {u"A", u"My Plan (old).md", u"A", {u"My Plan (old).md"_qs}, u"My%20Plan%20%28old%29.md"},
        {u"A/Sub", u"x.md", u"A", {u"Sub"_qs, u"x.md"_qs}, u"Sub/x.md"},
        {u"", u"x.md", u"A", {u".."_qs, u"x.md"_qs}, u"../x.md"},
        {u"", u"x.md", u"", {u"x.md"_qs}, u"x.md"},
        // Shared components compare with letter case.
        {u"a/B", u"x.md", u"A/B", {u".."_qs, u".."_qs, u"a"_qs, u"B"_qs, u"x.md"_qs}, u"../../a/B/x.md"},
        // Letters of any script stay; ASCII outside the set and "/" are encoded.
        {u"", u"Café 50%;#?.md", u"", {u"Café 50%;#?.md"_qs}, u"Café%2050%25%3B%23%3F.md"},
        {u"", u"a/b.md", u"", {u"a/b.md"_qs}, u"a%2Fb.md"},
        // Non-ASCII white space, control and format characters are encoded byte by byte.
        {u"", u"a\u00A0b\u200Bc\u0085.md", u"", {u"a\u00A0b\u200Bc\u0085.md"_qs}, u"a%C2%A0b%E2%80%8Bc%C2%85.md"},
        // Emoji stay as they are.
        {u"", u"\U0001F600.md", u"", {u"\U0001F600.md"_qs}, u"\U0001F600.md"},
        // A colon in the first part would read as a scheme.
        {u"", u"Re: x.md", u"", {u"Re: x.md"_qs}, u"Re%3A%20x.md"},
        {u"A:B", u"x:y.md", u"", {u"A:B"_qs, u"x:y.md"_qs}, u"A%3AB/x:y.md"},
    };
    for (const Case& c : cases) {
        const FolderPath target = folder(QString::fromUtf16(c.target));
        const FolderPath from = folder(QString::fromUtf16(c.from));
        const QString filename = QString::fromUtf16(c.filename);
        SCOPED_TRACE(filename.toStdString());
        EXPECT_EQ(NoteLink::relativeComponents(target, filename, from), c.components);
        EXPECT_EQ(NoteLink::relativePath(target, filename, from), QString::fromUtf16(c.path));
    }
    EXPECT_EQ(NoteLink::encodedComponent(u""), u"");
}

TEST(NoteLink, UrlsOfDestinations)
{
    const std::pair<QString, QString> cases[] = {
        {u"<My Plan.md>"_qs, u"My%20Plan.md"_qs},
        {u"My%20Plan.md \"Title\""_qs, u"My%20Plan.md"_qs},
        {u"  \tPlan.md\t "_qs, u"Plan.md"_qs},
        {u"Plan.md#goals"_qs, u"Plan.md#goals"_qs},
        {u"Plan.md?x=1#goals"_qs, u"Plan.md?x=1#goals"_qs},
        {u"caf\u00e9.md"_qs, u"caf%C3%A9.md"_qs},
        {u"<a;b[c].md>"_qs, u"a%3Bb%5Bc%5D.md"_qs},
        {u"../Other/x.md"_qs, u"../Other/x.md"_qs},
        {u"https://example.com/a b"_qs, u"https://example.com/a"_qs},
        {u"mailto:someone@example.com"_qs, u"mailto:someone@example.com"_qs},
        {u"Plan.md\nnext"_qs, u"Plan.md"_qs},
        // Refused: nothing inside, no closing bracket, broken escapes, no URI reference.
        {u"<Plan.md"_qs, u"<none>"_qs},
        {u"   "_qs, u"<none>"_qs},
        {u"<>"_qs, u"<none>"_qs},
        {u""_qs, u"<none>"_qs},
        {u"50%.md"_qs, u"<none>"_qs},
        {u"a%zz.md"_qs, u"<none>"_qs},
        {u"a#b#c"_qs, u"<none>"_qs},
        {u"2024:x.md"_qs, u"<none>"_qs},
        {u"//host:port/x"_qs, u"<none>"_qs},
    };
    for (const auto& [destination, expected] : cases)
        EXPECT_EQ(urlText(destination), expected) << destination.toStdString();

    // A domain in other letters than ASCII is a sound reference, encoded or not.
    for (const QString& destination : {u"https://m\u00FCnchen.de/x"_qs, u"<https://m%C3%BCnchen.de/x>"_qs}) {
        const auto international = NoteLink::url(destination);
        ASSERT_TRUE(international) << destination.toStdString();
        EXPECT_EQ(international->scheme(), u"https");
        EXPECT_EQ(international->host(), u"m\u00FCnchen.de");
        EXPECT_EQ(international->path(), u"/x");
    }

    const auto relative = NoteLink::url(u"../A/My%20Plan.md");
    ASSERT_TRUE(relative);
    EXPECT_TRUE(relative->isRelative());
    EXPECT_EQ(relative->path(), u"../A/My Plan.md");
}

TEST(NoteLink, UrlOfAWrittenPathNamesTheSameFile)
{
    const FolderPath target = folder(u"Ideas/Été"_qs);
    const QString names[] = {u"Plan (v2) #1.md"_qs, u"a\u00A0b.md"_qs, u"50%.md"_qs, u"Re: x.md"_qs};
    for (const QString& name : names) {
        const auto url = NoteLink::url(NoteLink::relativePath(target, name, folder(u"Notes"_qs)));
        ASSERT_TRUE(url) << name.toStdString();
        EXPECT_TRUE(url->scheme().isEmpty());
        EXPECT_EQ(url->path(QUrl::FullyDecoded), u"../Ideas/Été/"_qs + name);
    }
}

TEST(NoteLink, NotePathsOfRelativeUrls)
{
    struct Case {
        const char16_t* url;
        const char16_t* from;
        std::optional<NotePath> note;
    };
    const Case cases[] = {
        {u"../Plan.md", u"", std::nullopt},
        {u"Sub/.hidden.md", u"", std::nullopt},
        {u"Sub/Plan.MARKDOWN", u"", NotePath(folder(u"Sub"_qs), u"Plan.MARKDOWN"_qs)},
        {u"../Projects/My%20Plan.md#goals", u"Notes", NotePath(folder(u"Projects"_qs), u"My Plan.md"_qs)},
        {u"./x.md", u"A/B", NotePath(folder(u"A/B"_qs), u"x.md"_qs)},
        {u"picture.png", u"", std::nullopt},
        {u"https://example.com/x.md", u"", std::nullopt},
        {u"/x.md", u"", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromUtf16(c.url);
        EXPECT_EQ(NoteLink::notePath(QUrl(url), folder(QString::fromUtf16(c.from))), c.note) << url.toStdString();
    }
}
