#include "core/organizing/LinkScan.h"

#include "core/organizing/tests/LinkFixtures.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

namespace linkScanTest {

using namespace pennwick;
using namespace pennwick::testpaths;

WikiTargets project(std::initializer_list<QString> paths) { return pennwick::testing::linkProject(paths); }

struct Case {
    const char* name;
    QString text;
    bool found;
};

// Each text as written by A/Index.md, which stays; when the rewrite changes it, the scan
// must have found it.
void expectScan(const Relocation& relocation, const WikiTargets& targets, const std::vector<Case>& cases,
                const std::vector<ImageTransfer>& pictures = {})
{
    const LinkRewriting rewriting(relocation, targets, {}, {}, {});
    const LinkScan scan(rewriting, pictures);
    const NoteMove move{note(u"A/Index.md"_qs), note(u"A/Index.md"_qs)};
    LinkRewriting::PictureMoves carried;
    for (const ImageTransfer& t : pictures)
        carried.emplace(t.from, t.to);
    const LinkRewriting::Rewriter rewriter(relocation, targets, &carried);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = scan.mayChange(c.text.toUtf8());
        EXPECT_EQ(found, c.found);
        if (rewriter.rewrite(c.text, move)) {
            EXPECT_TRUE(found);
        }
    }
}

TEST(LinkScan, RenameFindsEveryWayOfNamingTheNote)
{
    const WikiTargets targets = project({u"B/Plan.md"_qs, u"A/Index.md"_qs, u"B/Other.md"_qs, u"C/Roadmap.md"_qs});
    const Relocation relocation = Relocation::notes({{note(u"B/Plan.md"_qs), note(u"B/Roadmap.md"_qs)}});
    expectScan(relocation, targets,
               {
                   {"a plain Markdown link", u"See [it](../B/Plan.md).\n"_qs, true},
                   {"a letter written as an escape", u"See [it](../B/Pl%61n%2Emd).\n"_qs, true},
                   {"angle brackets", u"See [it](<../B/Plan.md> \"t\").\n"_qs, true},
                   {"a reference definition", u"[p]: ../B/Plan.md\n\nSee [p].\n"_qs, true},
                   {"a wiki link in another letter case", u"See [[plan]].\n"_qs, true},
                   {"a wiki link with diacritics", u"See [[PLÁN]].\n"_qs, true},
                   {"a wiki link in wide letters", u"See [[Ｐｌａｎ]].\n"_qs, true},
                   {"a wiki link with folder, heading and text", u"See [[B/Plan#Goals|the plan]].\n"_qs, true},
                   {"a wiki link with extension and spaces", u"See [[ Plan.MD\t]].\n"_qs, true},
                   {"a wiki embed", u"![[Plan]]\n"_qs, true},
                   {"the new name, which another note bears", u"See [[Roadmap]].\n"_qs, true},
                   {"a wiki link behind a bracket", u"See [[[Plan]].\n"_qs, true},
                   {"links to other notes", u"See [it](../B/Other.md) and [[Other]] and [[Plans]].\n"_qs, false},
                   {"the name outside any link", u"The Plan.md is [[Other]].\n"_qs, true},
                   {"the name in a text without links", u"Plan.md and a [bracket] only\n"_qs, false},
                   {"a wiki link that never ends", u"[[Plan without end\n]]"_qs, false},
                   {"no link at all", u"Nothing here names Plan.\n"_qs, false},
                   {"an escaped heading mark", u"See [[Plan\\#1]].\n"_qs, false},
               });
}

TEST(LinkScan, FolderMoveFindsLinksIntoIt)
{
    const WikiTargets targets = project({u"B/Sub/Deep.md"_qs, u"B/Top.md"_qs, u"B/pic.png"_qs, u"A/Index.md"_qs,
                                         u"C/Other.md"_qs});
    const Relocation relocation = Relocation::folder(folder(u"B"_qs), folder(u"C/B"_qs));
    expectScan(relocation, targets,
               {
                   {"a Markdown link into it", u"[d](../B/Sub/Deep.md)\n"_qs, true},
                   {"a picture in it", u"![p](../B/pic.png)\n"_qs, true},
                   {"a wiki link to a note in it", u"[[deep]]\n"_qs, true},
                   {"a wiki link with its folder", u"[[b/Top]]\n"_qs, true},
                   {"a wiki embed of its picture", u"![[PIC.png]]\n"_qs, true},
                   {"links elsewhere", u"[o](../C/Other.md) [[Other]]\n"_qs, false},
               });
}

TEST(LinkScan, CarriedPicturesAreLookedFor)
{
    const WikiTargets targets = project({u"A/Index.md"_qs, u"B/Note.md"_qs, u"B/shot.png"_qs, u"C/Other.md"_qs});
    const Relocation relocation = Relocation::notes({{note(u"B/Note.md"_qs), note(u"C/Note.md"_qs)}});
    expectScan(relocation, targets,
               {
                   {"a Markdown picture", u"![s](../B/shot.png)\n"_qs, true},
                   {"a wiki embed", u"![[shot.png]]\n"_qs, true},
                   {"the arriving name", u"![[shot 2.png]]\n"_qs, true},
                   {"another picture", u"![o](../B/other.png)\n"_qs, false},
               },
               {ImageTransfer{image(u"B/shot.png"_qs), image(u"C/shot 2.png"_qs)}});
}

TEST(LinkScan, PlainAsciiKeysFoldAsTheTargetsFold)
{
    for (char c = 0x20; c < 0x7f; ++c) {
        const QByteArray name = QByteArray("x") + c + "Y";
        std::vector<std::string> keys;
        LinkScan::wikiKeys(name, keys);
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.front(), WikiTargets::fold(text::trimmedWhitespace(QString::fromLatin1(name))).toStdString())
            << name.constData();
    }
}

TEST(LinkScan, TheRootFolderMakesEveryNoteACandidate)
{
    const LinkRewriting rewriting(Relocation::folder(FolderPath::root(), folder(u"X"_qs)), project({}), {}, {}, {});
    EXPECT_TRUE(LinkScan(rewriting, {}).mayChange("no links"));
}

}  // namespace linkScanTest
