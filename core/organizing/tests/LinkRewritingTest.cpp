/*
 * Checks how links in a note's text are rewritten when notes, folders or pictures move. Most tests
 * build a small project of wiki targets and a relocation, run a table of texts through the rewrite
 * and compare the result, where no value means that the text stays as it is. A text that a staying
 * note would see changed is then also put to the link scan, so that the quick look and the full
 * rewrite can't drift apart. The later tests leave the text behind: they check how a destination
 * is taken apart, which words are searched for, which notes become candidates and in which order,
 * and how a rewriting is cut down to the moves that remain. The targets given to a rewrite
 * describe the project before the move.
 */
#include "core/organizing/LinkRewriting.h"

#include "core/markdown/ImageReference.h"
#include "core/markdown/NoteLink.h"
#include "core/project-model/NoteFile.h"
#include "core/organizing/tests/LinkFixtures.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

// Notes and pictures written as "A/B/x.md" and "A/x.png".
WikiTargets project(std::initializer_list<QString> paths) { return pennwick::testing::linkProject(paths); }

// Takes pairs of old and new path. All pairs form one relocation and so happen at once, which lets
// a table express two notes that trade places.
Relocation renaming(std::initializer_list<std::pair<QString, QString>> moves)
{
    Relocation::NoteMap map;
    for (const auto& [from, to] : moves)
        map.emplace(note(from), note(to));
    return Relocation::notes(std::move(map));
}

// One note's text, written by the note `linking` (its place before the move), and the
// text expected afterwards; none when the text must stay as it is.
struct Case {
    const char* name;
    QString linking;
    QString text;
    std::optional<QString> expected;
};

// Runs each case as a single rewrite of its own, so no case sees the result of another. The scope
// trace puts the case's name into a failure message, and a mismatch doesn't stop the cases after
// it.
void expectRewrites(const Relocation& relocation, const WikiTargets& targets, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotePath from = note(c.linking);
        // A note that the relocation doesn't move gets the same path on both sides. With A/Plan.md
        // going to B/Plan.md, a text linked from A/Plan.md is read from A and written for B, while
        // one from Index.md is read and written for the root.
        const NoteMove move{from, relocation.movedPath(from).value_or(from)};
        const std::optional<QString> rewritten = LinkRewriting::rewrite(c.text, move, relocation, targets);
        EXPECT_EQ(rewritten, c.expected);
        // This passes on what the rewrite really returned, not what the case expected, so the scan
        // is held to the actual change. It checks nothing for an unchanged text or for a linking
        // note that itself moves.
        pennwick::testing::expectScanFinds(relocation, targets, move, c.text, rewritten);
    }
}

}  // namespace

// The folder stays the same here, so just the name within a link may change. Whatever else the
// writer chose has to survive: the heading, shown text, title, query, the spaces in the brackets
// and the letter case of a written folder.
TEST(LinkRewriting, RenameInPlace)
{
    // Two notes are called Other.md, in A and in B. Neither moves, so [[Other]] has to come
    // through unchanged beside links that are rewritten.
    const WikiTargets targets = project({u"A/Plan.md"_qs, u"A/Index.md"_qs, u"B/Other.md"_qs, u"A/Other.md"_qs,
                                         u"A/Attachments/x.png"_qs});
    const Relocation relocation = renaming({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}});
    // A wiki link keeps its extension as written while the name takes the new spelling:
    // [[PLAN.MD]] becomes [[Roadmap.MD]]. A Markdown path is written anew, so ./Plan.md?x=1 loses
    // its leading dot and slash but keeps the query. Text in a code span is no link, even if the
    // same link stands right behind it.
    expectRewrites(
        relocation, targets,
        {
            {"relative link", u"A/Index.md"_qs, u"See [text](Plan.md) now."_qs, u"See [text](Roadmap.md) now."_qs},
            {"bare wiki link", u"A/Index.md"_qs, u"[[Plan]]"_qs, u"[[Roadmap]]"_qs},
            {"wiki link with extension", u"A/Index.md"_qs, u"[[Plan.md]]"_qs, u"[[Roadmap.md]]"_qs},
            {"heading and shown text stay", u"A/Index.md"_qs, u"[[Plan#Goals|the plan]]"_qs,
             u"[[Roadmap#Goals|the plan]]"_qs},
            {"other letter case", u"A/Index.md"_qs, u"[[plan]] [[PLAN.MD]]"_qs, u"[[Roadmap]] [[Roadmap.MD]]"_qs},
            {"spaces inside the brackets", u"A/Index.md"_qs, u"[[ Plan ]]"_qs, u"[[ Roadmap ]]"_qs},
            {"written folder keeps its letter case", u"A/Index.md"_qs, u"[[a/Plan]]"_qs, u"[[a/Roadmap]]"_qs},
            {"fragment and title", u"A/Index.md"_qs, u"[text](Plan.md#goals \"Title\")"_qs,
             u"[text](Roadmap.md#goals \"Title\")"_qs},
            {"query part", u"A/Index.md"_qs, u"[text](./Plan.md?x=1)"_qs, u"[text](Roadmap.md?x=1)"_qs},
            {"image link beside it untouched", u"A/Index.md"_qs, u"![p](Attachments/x.png) [t](Plan.md)"_qs,
             u"![p](Attachments/x.png) [t](Roadmap.md)"_qs},
            {"from another folder", u"B/Other.md"_qs, u"[p](../A/Plan.md) and [[Plan]]"_qs,
             u"[p](../A/Roadmap.md) and [[Roadmap]]"_qs},
            {"the renamed note itself", u"A/Plan.md"_qs, u"[self](Plan.md) [o](Other.md)"_qs,
             u"[self](Roadmap.md) [o](Other.md)"_qs},
            {"code span beside a link", u"A/Index.md"_qs, u"`[p](Plan.md)` [q](Plan.md) ``[[Plan]]`` [[Plan]]"_qs,
             u"`[p](Plan.md)` [q](Roadmap.md) ``[[Plan]]`` [[Roadmap]]"_qs},
            {"several links on one line, wiki and Markdown", u"A/Index.md"_qs,
             u"[[Plan]], [a](Plan.md), [[Other]] and [b](Plan.md#x)"_qs,
             u"[[Roadmap]], [a](Roadmap.md), [[Other]] and [b](Roadmap.md#x)"_qs},
        });
}

// Every case expects no value rather than an equal text, because a caller must be able to tell
// that there is nothing to write. The scan isn't asked about these texts; it may well report some
// of them.
TEST(LinkRewriting, LinksLeftAlone)
{
    // The note in the Trash is handed over like the others, yet links to it must not count as
    // links to a note of the project.
    const WikiTargets targets = project({u"A/Plan.md"_qs, u"A/Index.md"_qs, u".trash/A/Gone.md"_qs});
    const Relocation relocation = renaming({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}});
    // Markdown paths and wiki names differ in how strictly they match. The path plan.md is another
    // file than Plan.md and stays, whereas [[plan]] would find the note. Roadmap%2Emd decodes to
    // the name that the note is about to get, but before the move no target stands there, so the
    // link has nothing to follow.
    expectRewrites(relocation, targets,
                   {
                       {"no link at all", u"A/Index.md"_qs, u"Plan.md is [not] a link (Plan.md)"_qs, std::nullopt},
                       {"another note", u"A/Index.md"_qs, u"[i](Index.md) [[Index]]"_qs, std::nullopt},
                       {"a file the project does not know", u"A/Index.md"_qs, u"[d](Plan.pdf) [n](Missing.md)"_qs,
                        std::nullopt},
                       {"a note in the Trash", u"A/Index.md"_qs, u"[g](../.trash/A/Gone.md) [[Gone]]"_qs,
                        std::nullopt},
                       {"scheme, host and absolute path", u"A/Index.md"_qs,
                        u"[w](https://example.com/Plan.md) [h](//host/Plan.md) [a](/A/Plan.md)"_qs, std::nullopt},
                       {"a name in other letter case is another file", u"A/Index.md"_qs, u"[p](plan.md)"_qs,
                        std::nullopt},
                       {"unclosed angle bracket", u"A/Index.md"_qs, u"[p](<Plan.md)"_qs, std::nullopt},
                       {"unknown wiki name", u"A/Index.md"_qs, u"[[Nothing]] [[]]"_qs, std::nullopt},
                       {"code span", u"A/Index.md"_qs, u"`[p](Plan.md)` and `[[Plan]]`"_qs, std::nullopt},
                       {"escaped brackets", u"A/Index.md"_qs, u"\\[p](Plan.md)"_qs, std::nullopt},
                       {"a fragment of the note itself", u"A/Index.md"_qs, u"[h](#Plan.md) [q](?Plan.md)"_qs,
                        std::nullopt},
                       {"a path above the project", u"A/Index.md"_qs, u"[p](../../A/Plan.md)"_qs, std::nullopt},
                       {"a link that already names the new place", u"A/Index.md"_qs, u"[r](Roadmap%2Emd)"_qs,
                        std::nullopt},
                   });
}

// The new name has to be escaped to suit the place where it is written. A bare destination can't
// hold spaces or parentheses, while angle brackets can, so the same name comes out in two ways.
// Each result is also read back as a link, which shows that the escaping loses nothing.
TEST(LinkRewriting, DestinationsAreWrittenInTheirOwnForm)
{
    const WikiTargets targets = project({u"A/My Plan.md"_qs, u"A/Index.md"_qs, u"B/Index.md"_qs});
    // Here the new name varies and the linking note is fixed, so these cases need a shape of their
    // own.
    struct RenameCase {
        const char* name;
        QString renamedTo;
        QString text;
        QString expected;
    };
    // Our Plan (v2).md stays readable in angle brackets but becomes Our%20Plan%20%28v2%29.md
    // without them. A percent sign in a name is written %25 in either form, or it would read as
    // the start of an escape. Likewise # and ? are escaped even in angle brackets, since they
    // would end the path and begin a fragment or query. Without %3A, the name Re: plan.md would
    // begin like a scheme.
    const RenameCase cases[] = {
        {"angle brackets keep spaces", u"A/Our Plan (v2).md"_qs, u"[x](<My Plan.md>)"_qs,
         u"[x](<Our Plan (v2).md>)"_qs},
        {"angle brackets with fragment and title", u"A/Our Plan.md"_qs, u"[x]( <My Plan.md#top> 'T' )"_qs,
         u"[x]( <Our Plan.md#top> 'T' )"_qs},
        {"percent escapes", u"A/Our Plan (v2).md"_qs, u"[x](My%20Plan.md)"_qs, u"[x](Our%20Plan%20%28v2%29.md)"_qs},
        {"an escaped name written back escaped", u"A/Plan #1.md"_qs, u"[x](My%20Plan.md)"_qs, u"[x](Plan%20%231.md)"_qs},
        {"angle brackets encode only what they cannot hold", u"A/a<b> 100%.md"_qs, u"[x](<My Plan.md>)"_qs,
         u"[x](<a%3Cb%3E 100%25.md>)"_qs},
        {"letters of any script stay readable", u"A/Café 計画.md"_qs, u"[x](My%20Plan.md)"_qs,
         u"[x](Caf\u00e9%20\u8a08\u753b.md)"_qs},
        {"angle brackets encode what would end the path", u"A/Plan #1?.md"_qs, u"[x](<My Plan.md>)"_qs,
         u"[x](<Plan %231%3F.md>)"_qs},
        {"a colon cannot read as a scheme", u"A/Re: plan.md"_qs, u"[x](My%20Plan.md)"_qs, u"[x](Re%3A%20plan.md)"_qs},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Relocation relocation = renaming({{u"A/My Plan.md"_qs, c.renamedTo}});
        const NoteMove move{note(u"A/Index.md"_qs), note(u"A/Index.md"_qs)};
        const std::optional<QString> result = LinkRewriting::rewrite(c.text, move, relocation, targets);
        // This has to be an assertion that ends the test, because the result is dereferenced
        // below.
        ASSERT_EQ(result, c.expected);
        pennwick::testing::expectScanFinds(relocation, targets, move, c.text, result);
        // Read back the way a click reads it, the new link names the renamed note.
        const qsizetype open = result->indexOf(u"](") + 2;
        // The slice runs from behind the opening parenthesis to the last closing one, since a name
        // such as Our Plan (v2).md in angle brackets has a parenthesis of its own. Padding,
        // brackets, fragment and title are still in the slice, and the link reader has to deal
        // with them.
        const std::optional<QUrl> url = NoteLink::url(QStringView(*result).sliced(open, result->lastIndexOf(u')') - open));
        ASSERT_TRUE(url);
        // The path is resolved from folder A because the linking note stays there.
        EXPECT_EQ(NoteLink::notePath(*url, folder(u"A"_qs)), note(c.renamedTo));
    }
}

// Moving a note changes links from two sides: those that lead to it, and its own, which are now
// read from another folder. A relative link is therefore rewritten if its target or its starting
// point moved and the old writing no longer leads to the target.
TEST(LinkRewriting, NoteMovesToAnotherFolder)
{
    // Other.md stands in both the old and the new folder. That makes the bare name [[Other]] in
    // the moved note change its meaning unless the rewrite steps in.
    const WikiTargets targets =
        project({u"A/Plan.md"_qs, u"A/Other.md"_qs, u"A/Sub/Deep.md"_qs, u"B/Other.md"_qs, u"Index.md"_qs,
                 u"A/Attachments/x.png"_qs, u"A/y.png"_qs, u"Shared/z.png"_qs});
    const Relocation relocation = renaming({{u"A/Plan.md"_qs, u"B/Plan.md"_qs}});
    // From A, [[Other]] means A/Other.md; from B it would find B/Other.md, so it becomes
    // [[A/Other]]. The relocation names just the note, so the rewrite itself must work out that
    // the embedded Attachments/x.png comes along and its relative path still holds. A picture that
    // is merely linked, like y.png, stays in A and needs ../A/y.png.
    expectRewrites(
        relocation, targets,
        {
            {"a link into the moved note", u"Index.md"_qs, u"[p](A/Plan.md#top)"_qs, u"[p](B/Plan.md#top)"_qs},
            {"a wiki link that still finds it by name", u"Index.md"_qs, u"[[Plan]]"_qs, std::nullopt},
            {"a wiki link with its folder", u"Index.md"_qs, u"[[A/Plan|plan]]"_qs, u"[[B/Plan|plan]]"_qs},
            {"a link from the old folder", u"A/Other.md"_qs, u"[p](Plan.md)"_qs, u"[p](../B/Plan.md)"_qs},
            {"the moved note's link to its old neighbour", u"A/Plan.md"_qs, u"[o](Other.md)"_qs,
             u"[o](../A/Other.md)"_qs},
            {"the moved note's link below its old folder", u"A/Plan.md"_qs, u"[d](Sub/Deep.md \"d\")"_qs,
             u"[d](../A/Sub/Deep.md \"d\")"_qs},
            {"the moved note's link that still resolves", u"A/Plan.md"_qs, u"[i](../Index.md) [s](../Shared/z.png)"_qs,
             std::nullopt},
            {"the moved note's link to itself", u"A/Plan.md"_qs, u"[self](Plan.md)"_qs, std::nullopt},
            {"a picture the note carries along", u"A/Plan.md"_qs, u"![x](Attachments/x.png)"_qs, std::nullopt},
            {"a picture it only links to stays", u"A/Plan.md"_qs, u"[y](y.png)"_qs, u"[y](../A/y.png)"_qs},
            {"a wiki name that would find a note of the new folder", u"A/Plan.md"_qs, u"[[Other]]"_qs,
             u"[[A/Other]]"_qs},
            {"a carried picture's embed", u"A/Plan.md"_qs, u"![x](Attachments/x.png) ![[x.png|200]]"_qs, std::nullopt},
            {"an embed of a picture left behind", u"A/Plan.md"_qs, u"![[y.png]]"_qs, std::nullopt},
        });
}

// A and B swap places in one relocation. Each link must be resolved against the old places and
// replaced once; applying the two moves one after the other would turn A into B and back into A.
// In the moved A.md, the link to itself becomes B.md.
TEST(LinkRewriting, NotesThatTradeNames)
{
    const WikiTargets targets = project({u"A.md"_qs, u"B.md"_qs, u"Index.md"_qs});
    expectRewrites(renaming({{u"A.md"_qs, u"B.md"_qs}, {u"B.md"_qs, u"A.md"_qs}}), targets,
                   {
                       {"each link follows its note", u"Index.md"_qs, u"[[A]] [a](A.md) [[b.md]] [b](B.md)"_qs,
                        u"[[B]] [a](B.md) [[A.md]] [b](A.md)"_qs},
                       {"the moved notes' own links", u"A.md"_qs, u"[[B|other]] [s](A.md)"_qs,
                        u"[[A|other]] [s](B.md)"_qs},
                   });
}

TEST(LinkRewriting, PicturesCarriedOntoOneAnothersPlaces)
{
    // Moving into its own subfolder z, the note carries x.png to z/x.png, where another
    // of its pictures stood; that one goes on to z/z/x.png.
    const WikiTargets targets = project({u"A/Note.md"_qs, u"A/x.png"_qs, u"A/z/x.png"_qs});
    // After the move, A/z/x.png is the new place of one picture and the old place of the other.
    // The relative links stay, because note and pictures all went one folder down: x.png read from
    // A/z is the former A/x.png. The embeds with a full folder do change, and A/x.png must stop at
    // A/z/x.png instead of being carried on to A/z/z/x.png.
    expectRewrites(renaming({{u"A/Note.md"_qs, u"A/z/Note.md"_qs}}), targets,
                   {
                       {"both carried", u"A/Note.md"_qs, u"![a](x.png) ![b](z/x.png) ![[A/x.png]] ![[A/z/x.png]]"_qs,
                        u"![a](x.png) ![b](z/x.png) ![[A/z/x.png]] ![[A/z/z/x.png]]"_qs},
                   });
}

// Compares two ways to learn what a wiki name finds after a move: applying the relocation to the
// targets, and asking a view made of the old targets, the relocation and its arrivals. They have
// to agree for each name and relocation, or a link could be written for a target that the project
// doesn't give it.
TEST(LinkRewriting, TargetsAfterTheMoveAreTheMovedTargets)
{
    const WikiTargets targets = project({u"A/Plan.md"_qs, u"A/Sub/Plan.md"_qs, u"B/plan.markdown"_qs, u"A/Note.md"_qs,
                                         u"Note.md"_qs, u"A/x.png"_qs, u"A/Sub/x.png"_qs, u"x.png"_qs, u"B/y.PNG"_qs});
    const Relocation relocations[] = {
        renaming({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}}),
        renaming({{u"A/Note.md"_qs, u"Note 2.md"_qs}, {u"Note.md"_qs, u"A/Note.md"_qs}}),
        renaming({{u"A/Plan.md"_qs, u".trash/A/Plan.md"_qs}}),
        Relocation::folder(folder(u"A"_qs), folder(u"B/A"_qs)),
        Relocation::folder(folder(u"A/Sub"_qs), folder(u"Sub"_qs)),
        Relocation::folder(folder(u"A"_qs), folder(u".trash/A"_qs)),
    };
    // The order of the targets under one name isn't compared, so both lists are sorted first.
    // Taking the list by value leaves the original alone, and sorting by description serves notes
    // and pictures alike.
    const auto sorted = [](auto list) {
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.description() < b.description(); });
        return list;
    };
    for (const Relocation& relocation : relocations) {
        const WikiTargets applied = targets.applying(relocation);
        const LinkRewriting::TargetsAfter after(targets, relocation, LinkRewriting::TargetsAfter::arrivals(relocation),
                                                {});
        // These are lookup keys in folded form, so plan stands for Plan.md and plan.markdown, and
        // y.png for y.PNG. Notes are looked up without their extension, pictures with it. The
        // names roadmap and note 2 exist only after some of the relocations and otherwise test an
        // empty answer.
        for (const char16_t* name : {u"plan", u"roadmap", u"note", u"note 2", u"x.png", u"y.png"}) {
            const QString key = QString::fromUtf16(name);
            const auto notes = applied.notesNamed(key);
            const auto images = applied.imagesNamed(key);
            // A name that the applied targets don't know counts as an empty list, to be comparable
            // with the list from the view.
            const std::vector<NotePath> notesThere =
                notes ? std::vector(notes->begin(), notes->end()) : std::vector<NotePath>();
            const std::vector<ImageFile> imagesThere =
                images ? std::vector(images->begin(), images->end()) : std::vector<ImageFile>();
            EXPECT_EQ(sorted(after.notesNamed(key)), sorted(notesThere)) << key.toStdString();
            EXPECT_EQ(sorted(after.imagesNamed(key)), sorted(imagesThere)) << key.toStdString();
        }
    }
}

// A wiki link should stay as short as it was, but it must still find the same note. The folder is
// added when the bare new name would lead elsewhere, and a written folder is changed just where it
// has to be. Each relocation below starts again from the same unmoved targets.
TEST(LinkRewriting, WikiLinksGainOrKeepTheirFolders)
{
    const WikiTargets targets =
        project({u"A/Plan.md"_qs, u"B/Roadmap.md"_qs, u"B/Index.md"_qs, u"C/Index.md"_qs, u"Projects/Work/Plan.md"_qs});
    // After the rename two notes are called Roadmap. Read from B, the bare name would find
    // B/Roadmap.md beside the linking note, so [[Plan]] gains its folder and becomes
    // [[A/Roadmap]]. From C the bare name is enough.
    expectRewrites(
        renaming({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}}), targets,
        {
            {"the bare name finds another note", u"B/Index.md"_qs, u"[[A/Plan]] [[Plan]]"_qs,
             u"[[A/Roadmap]] [[A/Roadmap]]"_qs},
            {"the bare name is enough", u"C/Index.md"_qs, u"[[Plan]]"_qs, u"[[Roadmap]]"_qs},
        });
    // Old and new path have the same depth, so they can be compared folder by folder. Only work
    // differs and is replaced together with the spaces around it; projects and plan keep their
    // letter case and spacing.
    expectRewrites(
        Relocation::folder(folder(u"Projects/Work"_qs), folder(u"Projects/Done"_qs)), targets,
        {
            {"unchanged folders keep their writing", u"C/Index.md"_qs, u"[[projects / work / plan]]"_qs,
             u"[[projects /Done/ plan]]"_qs},
        });
    // Projects/Work/Plan has three parts and Work2/Plan has two, so the parts can't be paired and
    // the whole path is written anew.
    expectRewrites(Relocation::folder(folder(u"Projects/Work"_qs), folder(u"Work2"_qs)), targets,
                   {
                       {"a folder path of another depth is written out", u"C/Index.md"_qs,
                        u"[[Projects/Work/Plan]]"_qs, u"[[Work2/Plan]]"_qs},
                   });
    // In a wiki link, # begins a heading, and there is no escape for it as there is in a Markdown
    // path. The wiki link is therefore left as it was, while the Markdown link beside it is still
    // rewritten with %23.
    expectRewrites(renaming({{u"A/Plan.md"_qs, u"A/Plan #1.md"_qs}}), targets,
                   {
                       {"a name a wiki link cannot hold", u"C/Index.md"_qs, u"[[A/Plan]] [p](../A/Plan.md)"_qs,
                        u"[[A/Plan]] [p](../A/Plan%20%231.md)"_qs},
                   });
    // Square brackets in the new folder's name would clash with the brackets of the wiki link, so
    // the text stays unchanged, not half rewritten.
    expectRewrites(Relocation::folder(folder(u"Projects"_qs), folder(u"P[1]"_qs)), targets,
                   {
                       {"a folder a wiki link cannot hold", u"C/Index.md"_qs, u"[[Projects/Work/Plan]]"_qs,
                        std::nullopt},
                   });
}

// A folder move shifts many targets at once. What matters is on which side of the folder's border
// a link begins and ends: links within the folder keep their relative form, and those that cross
// the border change.
TEST(LinkRewriting, FolderMoves)
{
    const WikiTargets targets = project({u"A/Plan.md"_qs, u"A/Other.md"_qs, u"A/Sub/Deep.md"_qs, u"Index.md"_qs,
                                         u"A/Attachments/x.png"_qs, u"AB/Plan B.md"_qs, u"logo.png"_qs});
    // The folder goes one level deeper, so a link out of A/Sub needs one more step up:
    // ../../Index.md becomes ../../../Index.md. AB must not be taken for a part of A just because
    // its name begins that way. Since the depth changes, [[a/sub/Deep]] is written out with the
    // folders' real letter case. The case with front matter and mixed line ends checks that one
    // change leaves the rest of a longer text alone.
    expectRewrites(
        Relocation::folder(folder(u"A"_qs), folder(u"Archive/A"_qs)), targets,
        {
            {"links into the folder", u"Index.md"_qs,
             u"[p](A/Plan.md) [d](A/Sub/Deep.md#x) ![i](A/Attachments/x.png)"_qs,
             u"[p](Archive/A/Plan.md) [d](Archive/A/Sub/Deep.md#x) ![i](Archive/A/Attachments/x.png)"_qs},
            {"a folder whose name only begins the same", u"Index.md"_qs, u"[b](AB/Plan%20B.md)"_qs, std::nullopt},
            {"wiki links", u"Index.md"_qs, u"[[A/Plan]] [[Plan]] [[a/sub/Deep]]"_qs,
             u"[[Archive/A/Plan]] [[Plan]] [[Archive/A/Sub/Deep]]"_qs},
            {"links between notes that move together", u"A/Plan.md"_qs,
             u"[o](Other.md) [d](Sub/Deep.md) ![x](Attachments/x.png) [[Other]]"_qs, std::nullopt},
            {"a moved note's link out of the folder", u"A/Sub/Deep.md"_qs, u"[i](../../Index.md) [p](../Plan.md)"_qs,
             u"[i](../../../Index.md) [p](../Plan.md)"_qs},
            {"picture embeds with a size", u"Index.md"_qs, u"![[A/Attachments/x.png|200]] ![[x.png|200]]"_qs,
             u"![[Archive/A/Attachments/x.png|200]] ![[x.png|200]]"_qs},
            {"only the link out of the folder changes", u"A/Other.md"_qs,
             u"---\r\n[[Plan]]: [p](Plan.md)\r\n---\r\n[i](../Index.md \"t\") [[Index#h|s]]\u2029[x](<Sub/Deep.md>)"_qs,
             u"---\r\n[[Plan]]: [p](Plan.md)\r\n---\r\n[i](../../Index.md \"t\") [[Index#h|s]]\u2029[x](<Sub/Deep.md>)"_qs},
            {"a linked picture", u"A/Sub/Deep.md"_qs, u"[![l](../../logo.png)](../../Index.md)"_qs,
             u"[![l](../../../logo.png)](../../../Index.md)"_qs},
        });
    // The depth stays the same here, but the one written folder is the one that is renamed, so
    // [[a/Plan]] has no old folder writing left to keep.
    expectRewrites(Relocation::folder(folder(u"A"_qs), folder(u"Old"_qs)), targets,
                   {
                       {"renamed folder", u"Index.md"_qs, u"[p](A/Plan.md) [[a/Plan]] [[A/Sub/Deep]]"_qs,
                        u"[p](Old/Plan.md) [[Old/Plan]] [[Old/Sub/Deep]]"_qs},
                   });
}

// A reader that goes line by line has to carry its state correctly: whether it is in front matter,
// in a fence, and which fence would close it. A mistake there would either change code or miss the
// links behind it.
TEST(LinkRewriting, CodeFrontMatterAndLineEnds)
{
    const WikiTargets targets = project({u"Plan.md"_qs, u"Index.md"_qs});
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    // The fence of four tildes isn't closed by three, so the link after the shorter row is still
    // code and the one after the next four tildes isn't. An unclosed fence lasts to the end of the
    // text. Links in front matter are rewritten, but a fence there opens nothing, and a fence
    // after it works as usual.
    expectRewrites(
        relocation, targets,
        {
            {"fenced code", u"Index.md"_qs,
             u"```\n[p](Plan.md) [[Plan]]\n```\n[p](Plan.md)\n~~~~ md\n[[Plan]]\n~~~\n[[Plan]]\n~~~~\n[[Plan]]"_qs,
             u"```\n[p](Plan.md) [[Plan]]\n```\n[p](Roadmap.md)\n~~~~ md\n[[Plan]]\n~~~\n[[Plan]]\n~~~~\n[[Roadmap]]"_qs},
            {"a fence never closed", u"Index.md"_qs, u"[[Plan]]\n```\n[[Plan]]\n"_qs, u"[[Roadmap]]\n```\n[[Plan]]\n"_qs},
            {"front matter lines", u"Index.md"_qs, u"---\nsee: \"[[Plan]]\"\nrel: [p](Plan.md)\n---\n```\n[[Plan]]\n"_qs,
             u"---\nsee: \"[[Roadmap]]\"\nrel: [p](Roadmap.md)\n---\n```\n[[Plan]]\n"_qs},
            {"a fence in the front matter opens nothing", u"Index.md"_qs, u"---\n```\n---\n[[Plan]]\n"_qs,
             u"---\n```\n---\n[[Roadmap]]\n"_qs},
            {"every line end kept", u"Index.md"_qs, u"a\r\n[[Plan]]\r\nb\r[[Plan]]\u2029[p](Plan.md)\n\n"_qs,
             u"a\r\n[[Roadmap]]\r\nb\r[[Roadmap]]\u2029[p](Roadmap.md)\n\n"_qs},
            {"byte-order mark and no final line end", u"Index.md"_qs, u"\ufeff[[Plan]]"_qs, u"\ufeff[[Roadmap]]"_qs},
        });
}

// A lone surrogate is no valid character, and a trip through UTF-8 would replace it. The rewrite
// must therefore copy the text outside the links unit by unit.
TEST(LinkRewriting, UnitsOutsideTheLinksStayAsTheyWere)
{
    const WikiTargets targets = project({u"Plan.md"_qs, u"Index.md"_qs});
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    const NoteMove move{note(u"Index.md"_qs), note(u"Index.md"_qs)};
    // This is the first half of a surrogate pair without its second half. The text below has it
    // before, between and behind the links and even inside a title.
    const QChar lone(char16_t(0xD800));
    const QString text = QString(lone) + u" [[Plan]] "_qs + lone + u" [p](Plan.md \"t"_qs + lone + u"\")\n"_qs + lone;
    const QString expected =
        QString(lone) + u" [[Roadmap]] "_qs + lone + u" [p](Roadmap.md \"t"_qs + lone + u"\")\n"_qs + lone;
    // The comparison covers the whole string, so a lone unit that was replaced or dropped would
    // show up even though both links came out right.
    EXPECT_EQ(LinkRewriting::rewrite(text, move, relocation, targets), expected);
    pennwick::testing::expectScanFinds(relocation, targets, move, text, expected);

    // Inside the brackets the lone unit is part of the name, so this is not a link to Plan and
    // must not be treated as one.
    const QString broken = u"[[Plan"_qs + lone + u"]]"_qs;
    EXPECT_EQ(LinkRewriting::rewrite(broken, move, relocation, targets), std::nullopt);
}

// Where one link's writing sits inside another's, the cases fix what happens. A wiki link in the
// place of a destination has no clear meaning and stays, without keeping the next link from being
// rewritten. A link inside a link's text is rewritten along with the outer one, so both
// replacements must land in the right place although the names differ in length.
TEST(LinkRewriting, AmbiguousLinksAreLeftAlone)
{
    const WikiTargets targets = project({u"Plan.md"_qs, u"Index.md"_qs});
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    expectRewrites(relocation, targets,
                   {
                       {"a wiki link as a destination", u"Index.md"_qs, u"[a]([[Plan]]) [b](Plan.md)"_qs,
                        u"[a]([[Plan]]) [b](Roadmap.md)"_qs},
                       {"a link inside a link's text", u"Index.md"_qs, u"[[p](Plan.md)](Plan.md)"_qs,
                        u"[[p](Roadmap.md)](Roadmap.md)"_qs},
                       {"a wiki link inside a link's text", u"Index.md"_qs, u"[see [[Plan]]](Plan.md)"_qs,
                        u"[see [[Roadmap]]](Roadmap.md)"_qs},
                   });
}

// The form holds all that surrounds the path in a destination, so that a new path can be put in
// the middle. By the order of the values below, these are the leading space, whether angle
// brackets are used, the part from the first # or ?, and what follows the destination.
TEST(LinkRewriting, FormTakesTheDestinationApart)
{
    struct FormCase {
        QString address;
        LinkRewriting::Form form;
    };
    // In Plan.md#a?b the # comes first, so the ? belongs to the fragment; in Plan.md?q#f it is the
    // other way round. An angle bracket that is never closed doesn't count as one: the destination
    // then ends at the first space and " Plan.md" is left over as the rest.
    const FormCase cases[] = {
        {u"Plan.md"_qs, {{}, false, {}, {}}},
        {u"  Plan.md#a?b \"T\" "_qs, {u"  "_qs, false, u"#a?b"_qs, u" \"T\" "_qs}},
        {u"Plan.md?q#f"_qs, {{}, false, u"?q#f"_qs, {}}},
        {u"<My Plan.md#x> 'T'"_qs, {{}, true, u"#x"_qs, u" 'T'"_qs}},
        {u"<My Plan.md"_qs, {{}, false, {}, u" Plan.md"_qs}},
        {u""_qs, {{}, false, {}, {}}},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(LinkRewriting::Form::parse(c.address), c.form) << c.address.toStdString();
}

// The terms come from the old names, since those are what existing links contain. One word of each
// name is enough to narrow the search, and the exact check of the text comes later.
TEST(LinkRewriting, SearchTerms)
{
    struct TermCase {
        const char* name;
        Relocation relocation;
        QStringList terms;
    };
    // If one name yields no word, the whole list is empty: searching for Plan alone would miss the
    // notes that link to ***.md. Plan and plan are both kept because only exact repeats are
    // dropped. A combining mark belongs to its word, so the term is Café in its decomposed
    // spelling and ends at the hyphen. The root folder has no name to take a word from.
    const TermCase cases[] = {
        {"first word of each name, sorted with upper case first",
         renaming({{u"plan.md"_qs, u"x.md"_qs}, {u"A/Plan B.md"_qs, u"A/y.md"_qs}}), {u"Plan"_qs, u"plan"_qs}},
        {"numbers are words", renaming({{u"2024 Plan.md"_qs, u"x.md"_qs}}), {u"2024"_qs}},
        {"leading signs skipped, marks kept", renaming({{u"\u2014 Cafe\u0301-au-lait.md"_qs, u"x.md"_qs}}),
         {u"Cafe\u0301"_qs}},
        {"once each", renaming({{u"A/Plan.md"_qs, u"A/x.md"_qs}, {u"B/Plan.markdown"_qs, u"B/x.md"_qs}}),
         {u"Plan"_qs}},
        {"a name without letters searches nothing", renaming({{u"***.md"_qs, u"x.md"_qs}, {u"Plan.md"_qs, u"y.md"_qs}}),
         {}},
        {"a hidden name keeps its whole name", renaming({{u".md"_qs, u"x.md"_qs}}), {u"md"_qs}},
        {"a folder's last name", Relocation::folder(folder(u"A/Projects 2"_qs), folder(u"B"_qs)), {u"Projects"_qs}},
        {"the root folder", Relocation::folder(folder(u""_qs), folder(u"B"_qs)), {}},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkRewriting::searchTerms(c.relocation), c.terms);
    }
}

// Narrows the listed notes to those whose text has to be read. Moving and unindexed notes are
// always taken, whatever the search says, and skipped notes are left out even if the search found
// them.
TEST(LinkRewriting, Candidates)
{
    const LinkRewriting rewriting(renaming({{u"A/Plan.md"_qs, u"B/Plan.md"_qs}}), WikiTargets(),
                                  {note(u"A/Plan.md"_qs), note(u"Index.md"_qs), note(u"A/b.md"_qs),
                                   note(u"A/Open.md"_qs), note(u"Saving.md"_qs), note(u"A/Z.md"_qs)},
                                  {note(u"Saving.md"_qs)}, {note(u"A/Open.md"_qs)});
    // The pairs have to be given in the order in which the candidates are expected, because the
    // lists are compared element by element. A note that stays appears with the same path twice.
    const auto moves = [](std::initializer_list<std::pair<QString, QString>> list) {
        std::vector<NoteMove> result;
        for (const auto& [from, to] : list)
            result.push_back({note(from), note(to)});
        return result;
    };
    struct CandidateCase {
        const char* name;
        std::optional<LinkRewriting::NoteSet> found;
        std::vector<NoteMove> expected;
    };
    // No answer and an empty answer are different things. Without an answer, every listed note
    // except Saving.md is a candidate; with an empty one, just the unindexed A/Open.md and the
    // moving A/Plan.md remain. Elsewhere.md was found but isn't among the listed notes, so it is
    // dropped.
    const CandidateCase cases[] = {
        {"no search answered",
         std::nullopt,
         moves({{u"A/Open.md"_qs, u"A/Open.md"_qs},
                {u"A/Plan.md"_qs, u"B/Plan.md"_qs},
                {u"A/Z.md"_qs, u"A/Z.md"_qs},
                {u"A/b.md"_qs, u"A/b.md"_qs},
                {u"Index.md"_qs, u"Index.md"_qs}})},
        {"found, unindexed and moving notes",
         LinkRewriting::NoteSet{note(u"Index.md"_qs), note(u"Saving.md"_qs), note(u"Elsewhere.md"_qs)},
         moves({{u"A/Open.md"_qs, u"A/Open.md"_qs},
                {u"A/Plan.md"_qs, u"B/Plan.md"_qs},
                {u"Index.md"_qs, u"Index.md"_qs}})},
        {"nothing found", LinkRewriting::NoteSet{},
         moves({{u"A/Open.md"_qs, u"A/Open.md"_qs}, {u"A/Plan.md"_qs, u"B/Plan.md"_qs}})},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkRewriting::candidates(c.found, rewriting), c.expected);
    }

    // A folder that moves: every note below it, whatever the search found.
    const LinkRewriting folderMove(Relocation::folder(folder(u"A"_qs), folder(u"C/A"_qs)), WikiTargets(),
                                   {note(u"A/Plan.md"_qs), note(u"Index.md"_qs), note(u"A/b/Deep.md"_qs),
                                    note(u"AB/Not.md"_qs), note(u"A/Saving.md"_qs)},
                                   {note(u"A/Saving.md"_qs)}, {});
    // AB/Not.md shares only the first letter of the folder's name and isn't below it. A/Saving.md
    // is below it but skipped, and skipping wins over moving.
    EXPECT_EQ(LinkRewriting::candidates(LinkRewriting::NoteSet{note(u"Index.md"_qs)}, folderMove),
              moves({{u"A/Plan.md"_qs, u"C/A/Plan.md"_qs},
                     {u"A/b/Deep.md"_qs, u"C/A/b/Deep.md"_qs},
                     {u"Index.md"_qs, u"Index.md"_qs}}));
}

TEST(LinkRewriting, CandidatesComeInTheOrderOfTheirPaths)
{
    // Composed and decomposed letters, other scripts and folders that are a prefix of
    // another's name: the order is the paths' own.
    const QStringList paths = {u"e\u0301t\u00e9/b.md"_qs, u"\u00e9t\u00e9/a.md"_qs, u"Z.md"_qs, u"a b/c.md"_qs,
                               u"a/b.md"_qs, u"ab.md"_qs, u"\u30ce\u30fc\u30c8.md"_qs, u"\u00c4/x.md"_qs,
                               u"A\u0308/w.md"_qs, u"a/b/c.md"_qs, u"\U0001F600.md"_qs, u"\uFB01.md"_qs};
    LinkRewriting::NoteSet notes;
    std::vector<NotePath> expected;
    for (const QString& p : paths) {
        notes.insert(note(p));
        expected.push_back(note(p));
    }
    // The expected order comes from the comparison of the paths themselves. The names are chosen
    // so that other orders would differ: a space sorts before a slash, which matters for "a b"
    // against "a/b", and the emoji sorts before U+FB01 by UTF-16 units but after it by code
    // points.
    std::sort(expected.begin(), expected.end());
    // With nothing skipped and no search answer, all twelve notes become candidates, so the whole
    // order can be compared.
    const LinkRewriting rewriting(renaming({{u"Z.md"_qs, u"Y.md"_qs}}), project({}), notes, {}, {});
    std::vector<NotePath> order;
    for (const NoteMove& move : LinkRewriting::candidates(std::nullopt, rewriting))
        order.push_back(move.from);
    EXPECT_EQ(order, expected);
}

// The items passed along are those to take out of the relocation. What remains is a rewriting with
// the same targets and note sets, or none if nothing is left to follow.
TEST(LinkRewriting, LimitedToWhatMoved)
{
    const WikiTargets targets = project({u"A/Plan.md"_qs});
    const LinkRewriting notes(renaming({{u"A/a.md"_qs, u"B/a.md"_qs}, {u"A/b.md"_qs, u"B/b.md"_qs}}), targets,
                              {note(u"A/a.md"_qs)}, {note(u"S.md"_qs)}, {note(u"U.md"_qs)});
    const LinkRewriting folderMove(Relocation::folder(folder(u"A"_qs), folder(u"B/A"_qs)), targets, {}, {}, {});

    const auto limited = notes.forRelocation(notes, {noteItem(u"A/a.md"_qs), folderItem(u"A"_qs)});
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->relocation(), renaming({{u"A/b.md"_qs, u"B/b.md"_qs}}));
    EXPECT_EQ(limited->targets(), targets);
    EXPECT_EQ(limited->notes(), notes.notes());
    EXPECT_EQ(limited->skipping(), notes.skipping());
    EXPECT_EQ(limited->unindexed(), notes.unindexed());

    // With both notes taken out nothing moves any more, and the answer is empty rather than a
    // rewriting without moves.
    EXPECT_FALSE(LinkRewriting::forRelocation(notes, {noteItem(u"A/a.md"_qs), noteItem(u"A/b.md"_qs)}));
    // A folder moves as a whole: a single note from it doesn't narrow the relocation, whereas the
    // folder itself cancels it.
    EXPECT_EQ(LinkRewriting::forRelocation(folderMove, {noteItem(u"A/x.md"_qs)})->relocation(),
              folderMove.relocation());
    EXPECT_FALSE(LinkRewriting::forRelocation(folderMove, {folderItem(u"A"_qs)}));
    // A note that moves onto its own path changes no link, so even with nothing taken out there is
    // no rewriting.
    const LinkRewriting identity(renaming({{u"A/a.md"_qs, u"A/a.md"_qs}}), targets, {}, {}, {});
    EXPECT_FALSE(LinkRewriting::forRelocation(identity, {}));
}

TEST(LinkRewriting, OverAProjectsTargetsItsNotesAreTheOnesTheTargetsHold)
{
    // The trash's notes are no targets, and so no notes to rewrite either.
    const auto targets = std::make_shared<const WikiTargets>(
        project({u"A/Plan.md"_qs, u"A/b/Deep.md"_qs, u"Index.md"_qs, u"AB/Not.md"_qs, u".trash/Old.md"_qs}));
    const LinkRewriting::NoteSet listed = {note(u"A/Plan.md"_qs), note(u"A/b/Deep.md"_qs), note(u"Index.md"_qs),
                                           note(u"AB/Not.md"_qs)};
    const LinkRewriting::NoteSet skipping = {note(u"A/b/Deep.md"_qs)};
    // Both kinds of relocation are tried, because candidates are picked differently for single
    // notes and for a folder.
    for (const Relocation& relocation :
         {renaming({{u"A/Plan.md"_qs, u"A/Goals.md"_qs}}), Relocation::folder(folder(u"A"_qs), folder(u"C/A"_qs))}) {
        // The first rewriting gets no list of notes and must derive it from the shared targets;
        // the second gets the same notes spelled out and serves as the measure.
        const LinkRewriting over(relocation, targets, skipping, {});
        const LinkRewriting given(relocation, *targets, listed, skipping, {});
        EXPECT_EQ(over.notes(), given.notes());
        EXPECT_EQ(over.notes().size(), 4u);
        EXPECT_FALSE(over.notes().contains(note(u".trash/Old.md"_qs)));
        // Asked once without a search answer and once with a single found note, so that the full
        // listing and the narrowed one both have to agree.
        for (const auto& found : {std::optional<LinkRewriting::NoteSet>(), std::optional(LinkRewriting::NoteSet{
                                                                               note(u"AB/Not.md"_qs)})})
            EXPECT_EQ(LinkRewriting::candidates(found, over), LinkRewriting::candidates(found, given));
    }
}
