// Links rewritten for a move, read back the way the reading view reads them: each must
// lead to the moved note or picture, and code must come out as it was written.

#include "core/organizing/LinkRewriting.h"
#include "core/organizing/tests/LinkFixtures.h"

#include "core/markdown/FrontMatter.h"
#include "core/markdown/ImageReference.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/ReadingText.h"
#include "core/organizing/ImageRelocation.h"
#include "core/organizing/NoteLinks.h"
#include "testing/ProjectPaths.h"
#include "testing/ProjectPrinters.h"
#include "core/project-model/NoteFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

WikiTargets resolvingProject(std::initializer_list<QString> paths) { return pennwick::testing::linkProject(paths); }

Relocation resolvingRenames(std::initializer_list<std::pair<QString, QString>> moves)
{
    Relocation::NoteMap map;
    for (const auto& [from, to] : moves)
        map.emplace(note(from), note(to));
    return Relocation::notes(std::move(map));
}

// The note as the reading view parses it: wiki links made Markdown first.
ParsedMarkdown reading(QStringView text, const FolderPath& folder, const WikiTargets& targets)
{
    // [[Plan]] reaches the parser as [Plan](Plan.md). The targets decide where it leads, so the
    // same text can give other addresses among other targets or from another folder.
    const QString body = WikiLinks::markdownBody(text, FrontMatter::range(text), folder, targets);
    std::optional<ParsedMarkdown> parsed = MarkdownParser::parse(body);
    // A text the parser gives nothing for counts as an empty document: the callers then find no
    // destinations and no code, and the expectation that asked for them fails.
    return parsed ? std::move(*parsed) : ParsedMarkdown();
}

// Every file the note's links and pictures lead to, as the reading view follows them.
std::vector<ImageFile> destinations(QStringView text, const FolderPath& folder, const WikiTargets& targets)
{
    std::vector<ImageFile> files;
    for (const ParsedMarkdown::Run& run : reading(text, folder, targets).runs) {
        for (const AttributedText::Run& r : run.text.runs()) {
            // A run has a place for a link and one for a picture. Both are followed, so [p](a.md)
            // and ![p](a.png) count alike.
            for (const std::optional<QString>& address : {r.attributes.link, r.attributes.image}) {
                if (!address)
                    continue;
                // Addresses are resolved from `folder`, and one that gives no file is passed over.
                // Notes come back as ImageFile too, which is made of a folder and a filename:
                // [p](Plan.md) in the root yields image("Plan.md").
                if (std::optional<ImageFile> file = ImageAddress::file(MarkdownParser::url(*address), folder))
                    files.push_back(std::move(*file));
            }
        }
    }
    return files;
}

// One destination is enough: a text with several links passes when any of them reaches `path`.
// That the other links came out right is left to the comparison of the whole text in
// expectRewritesThatResolve.
bool leadsTo(QStringView text, const FolderPath& folder, const WikiTargets& targets, const QString& path)
{
    const std::vector<ImageFile> files = destinations(text, folder, targets);
    return std::find(files.begin(), files.end(), image(path)) != files.end();
}

// The characters the reading view shows as code.
QString codeText(QStringView text, const FolderPath& folder, const WikiTargets& targets)
{
    QString code;
    const ParsedMarkdown parsed = reading(text, folder, targets);
    for (const ParsedMarkdown::Run& run : parsed.runs) {
        // The index is tested first, as a negative one belongs to no component and must not be
        // used to look one up.
        if (run.block >= 0 && parsed.components[std::size_t(run.block)].kind == BlockComponent::Kind::codeBlock)
            code += run.text.string();
    }
    return code;
}

// `linking` writes `text`; after the move the text is `expected` (none: unchanged) and its
// links lead to `target`, resolved from the note's new place among the targets after the
// move.
struct ResolveCase {
    const char* name;
    QString linking;
    QString text;
    std::optional<QString> expected;
    QString target;
};

// Checks each case twice: the rewritten text must equal `expected` to the letter, and following
// its links must reach `target`. The second check holds even where the first was written down
// wrongly, since it goes by what the reading view makes of the text.
void expectRewritesThatResolve(const Relocation& relocation, const WikiTargets& targets, const std::vector<ResolveCase>& cases,
                               const LinkRewriting::PictureMoves* carried = nullptr)
{
    // Two sets of targets are in play. The rewriter gets those from before the move, which tell
    // what a link meant when it was written; the result is followed among those after it.
    WikiTargets after = targets.applying(relocation);
    // The relocation lists notes, not the pictures that go along, so these are moved here. The old
    // place has to go as well as the new one come, or a link left pointing to the old place would
    // still seem to lead somewhere.
    if (carried) {
        for (const auto& [from, to] : *carried) {
            after.removeImage(from);
            after.addImage(to);
        }
    }
    const LinkRewriting::Rewriter rewriter(relocation, targets, carried);
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NotePath from = note(c.linking);
        // A note that stays is given a move to its own path, so its links are resolved from the
        // folder it is already in.
        const NoteMove move{from, relocation.movedPath(from).value_or(from)};
        const std::optional<QString> rewritten = rewriter.rewrite(c.text, move);
        EXPECT_EQ(rewritten, c.expected);
        pennwick::testing::expectScanFinds(relocation, targets, move, c.text, rewritten, carried);
        // Where nothing was rewritten the original text is followed, from the note's new folder. A
        // link that should have changed and did not is caught here.
        EXPECT_TRUE(leadsTo(rewritten.value_or(c.text), move.to.folder, after, c.target))
            << "does not lead to " << c.target.toStdString();
    }
}

}  // namespace

// A bare name prefers a note beside the linking one. In the root Index.md, [[Plan]] means Plan.md,
// but from Sub it would mean Sub/Plan.md, so the link gains a leading slash that ties it to the
// root.
TEST(RewrittenLinksResolve, ARootNoteKeepsItsLinkWhenAnotherOfItsNameIsNearer)
{
    const WikiTargets targets = resolvingProject({u"Plan.md"_qs, u"Index.md"_qs, u"Sub/Plan.md"_qs, u"A/Index.md"_qs,
                                         u"B/Plan.md"_qs});
    // Only the slash is added: the small letters of [[plan#Goals|the plan]], its heading and its
    // shown text stay as typed. [[/Plan]] is tied to the root already and needs no change.
    expectRewritesThatResolve(resolvingRenames({{u"Index.md"_qs, u"Sub/Index.md"_qs}}), targets,
                              {
                                  {"the linking note moves beside another", u"Index.md"_qs, u"See [[Plan]]."_qs,
                                   u"See [[/Plan]]."_qs, u"Plan.md"_qs},
                                  {"heading and shown text stay", u"Index.md"_qs, u"[[plan#Goals|the plan]]"_qs,
                                   u"[[/plan#Goals|the plan]]"_qs, u"Plan.md"_qs},
                                  {"a link already rooted", u"Index.md"_qs, u"[[/Plan]]"_qs, std::nullopt, u"Plan.md"_qs},
                              });
    // Neither end of this link moves. B/Plan.md arrives at A/Plan.md, beside A/Index.md, and would
    // take over the bare [[Plan]] there, so notes outside the move have to be looked at too.
    expectRewritesThatResolve(resolvingRenames({{u"B/Plan.md"_qs, u"A/Plan.md"_qs}}), targets,
                              {
                                  {"another arrives beside the linking note", u"A/Index.md"_qs, u"[[Plan]]"_qs,
                                   u"[[/Plan]]"_qs, u"Plan.md"_qs},
                              });
}

TEST(RewrittenLinksResolve, LinksFollowPicturesCarriedWithAnotherNote)
{
    // Sub/Note.md moves to Other and carries its pasted picture along; notes elsewhere
    // that show the picture are not read by the carriage, so their links are rewritten.
    const WikiTargets targets = resolvingProject({u"Sub/Note.md"_qs, u"Index.md"_qs, u"B/Doc.md"_qs,
                                         u"Sub/Attachments/9F2C-41.png"_qs});
    const Relocation relocation = resolvingRenames({{u"Sub/Note.md"_qs, u"Other/Note.md"_qs}});
    // The picture's address is relative to the note: Attachments/9F2C-41.png in Sub/Note.md is
    // Sub/Attachments/9F2C-41.png. With the note going to Other, the transfer leads to
    // Other/Attachments/9F2C-41.png.
    ImageSurvey survey = ImageRelocation::survey(
        {{note(u"Sub/Note.md"_qs), folder(u"Other"_qs)}},
        {{note(u"Sub/Note.md"_qs), NoteRead::text(u"![p](Attachments/9F2C-41.png)"_qs)}});
    ImageCarriage carriage{survey, {}, {}, {}};
    // The plan needs to know how each transfer arrives. All of them are marked free, so the
    // picture keeps its filename.
    for (const auto& [transfer, users] : survey.transfers)
        carriage.arrivals.emplace(transfer, ImageArrival::free);
    // No staying notes are given, so nothing holds the picture in its old place and the plan moves
    // it instead of copying it.
    const ImagePlan plan = ImageRelocation::plan(carriage, {note(u"Sub/Note.md"_qs)}, false);
    ASSERT_EQ(plan.moves.size(), 1u);

    // The plan's moves are handed to the rewriting, which gives them back from carried() as a map
    // from the old picture to the new one. That map is passed on by address below, so `rewriting`
    // has to outlive the call.
    const LinkRewriting rewriting =
        LinkRewriting(relocation, targets, {}, {}, {}).carrying(plan.moves);
    EXPECT_EQ(rewriting.carried().at(image(u"Sub/Attachments/9F2C-41.png"_qs)),
              image(u"Other/Attachments/9F2C-41.png"_qs));
    // Links that spell out the folders change with the picture: ../Sub/ becomes ../Other/, while
    // the title "t" and the width 200 stay. ![[9F2C-41.png]] is found by its name in either place.
    // The moving note keeps Attachments/9F2C-41.png, because note and picture move together and
    // the relative address holds from Other as it did from Sub.
    expectRewritesThatResolve(
        relocation, targets,
        {
            {"from the root", u"Index.md"_qs, u"![p](Sub/Attachments/9F2C-41.png)"_qs,
             u"![p](Other/Attachments/9F2C-41.png)"_qs, u"Other/Attachments/9F2C-41.png"_qs},
            {"from a sibling folder", u"B/Doc.md"_qs, u"![p](../Sub/Attachments/9F2C-41.png \"t\")"_qs,
             u"![p](../Other/Attachments/9F2C-41.png \"t\")"_qs, u"Other/Attachments/9F2C-41.png"_qs},
            {"a wiki embed with its folders", u"Index.md"_qs, u"![[Sub/Attachments/9F2C-41.png|200]]"_qs,
             u"![[Other/Attachments/9F2C-41.png|200]]"_qs, u"Other/Attachments/9F2C-41.png"_qs},
            {"a wiki embed by name still finds it", u"Index.md"_qs, u"![[9F2C-41.png]]"_qs, std::nullopt,
             u"Other/Attachments/9F2C-41.png"_qs},
            {"the moving note itself", u"Sub/Note.md"_qs, u"![p](Attachments/9F2C-41.png)"_qs, std::nullopt,
             u"Other/Attachments/9F2C-41.png"_qs},
        },
        &rewriting.carried());

    // The notes that show the picture are found by its name.
    EXPECT_EQ(LinkRewriting::searchTerms(relocation, {image(u"Sub/Attachments/9F2C-41.png"_qs)}),
              (QStringList{u"9F2C"_qs, u"Note"_qs}));
    // What was carried survives narrowing to what moved.
    const std::optional<LinkRewriting> narrowed = LinkRewriting::forRelocation(rewriting, {});
    // The optional must hold a value before the next line reads from it, so an empty one ends the
    // test here.
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(narrowed->carried(), rewriting.carried());
}

TEST(RewrittenLinksResolve, APictureShownByANoteNotRewrittenIsCopied)
{
    // A note in a sibling folder shows the picture but its links will not be rewritten (its
    // document still saves): it stays among the staying notes, and the picture is copied.
    ImageSurvey survey = ImageRelocation::survey(
        {{note(u"Sub/Note.md"_qs), folder(u"Other"_qs)}},
        {{note(u"Sub/Note.md"_qs), NoteRead::text(u"![p](Attachments/p.png)"_qs)}});
    ImageCarriage carriage{survey, {}, {}, {}};
    for (const auto& [transfer, users] : survey.transfers)
        carriage.arrivals.emplace(transfer, ImageArrival::free);
    // The one transfer the survey gives for p.png. Each case looks for this same value, either
    // among the copies or among the moves.
    const ImageTransfer transfer{image(u"Sub/Attachments/p.png"_qs), image(u"Other/Attachments/p.png"_qs)};
    struct PlanCase {
        const char* name;
        NotePath staying;
        QString text;
        bool copied;
    };
    // ../Sub/Attachments/p.png from B and Sub/Attachments/p.png from the root are the same file,
    // so either note keeps it in place. q.png lies in the same folder but is another picture, and
    // showing it does not hold p.png back.
    const PlanCase cases[] = {
        {"from a sibling folder", note(u"B/Doc.md"_qs), u"![p](../Sub/Attachments/p.png)"_qs, true},
        {"from the root", note(u"Index.md"_qs), u"![p](Sub/Attachments/p.png)"_qs, true},
        {"another picture", note(u"B/Doc.md"_qs), u"![p](../Sub/Attachments/q.png)"_qs, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced whole for each case, so that a staying note from the case before cannot turn a
        // move into a copy. The survey and the arrivals are the same for all cases.
        carriage.staying = {{c.staying, NoteRead::text(c.text)}};
        const ImagePlan plan = ImageRelocation::plan(carriage, {note(u"Sub/Note.md"_qs)}, false);
        // Both lists are compared in full: the transfer has to be in exactly one of them, since in
        // both the picture would be copied and moved as well.
        EXPECT_EQ(plan.copies, c.copied ? std::vector{transfer} : std::vector<ImageTransfer>());
        EXPECT_EQ(plan.moves, c.copied ? std::vector<ImageTransfer>() : std::vector{transfer});
    }
}

// The destination stands in angle brackets because the name has spaces. A parenthesis without a
// partner is written there as %28 or %29, while a matching pair is left as it is.
TEST(RewrittenLinksResolve, LoneParenthesesAreEncodedInAngleBrackets)
{
    const WikiTargets targets = resolvingProject({u"A/My Plan.md"_qs, u"A/Index.md"_qs});
    struct RenameCase {
        const char* name;
        QString renamedTo;
        QString text;
        QString expected;
    };
    // Counting is not enough: "a ) b (" has one of each, but the closing one comes first, so
    // neither has a partner and both are encoded. In "Plan (v2)" they pair up and stay.
    const RenameCase cases[] = {
        {"an opening one", u"A/A (draft.md"_qs, u"[a](<My Plan.md>)"_qs, u"[a](<A %28draft.md>)"_qs},
        {"a closing one", u"A/draft) A.md"_qs, u"[a](<My Plan.md> \"t\")"_qs, u"[a](<draft%29 A.md> \"t\")"_qs},
        {"out of order", u"A/a ) b (.md"_qs, u"[a](<My Plan.md#x>)"_qs, u"[a](<a %29 b %28.md#x>)"_qs},
        {"pairs stay readable", u"A/Plan (v2).md"_qs, u"[a](<My Plan.md>)"_qs, u"[a](<Plan (v2).md>)"_qs},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Relocation relocation = resolvingRenames({{u"A/My Plan.md"_qs, c.renamedTo}});
        // The linking note stays where it is; only the note it names gets another name.
        const NoteMove move{note(u"A/Index.md"_qs), note(u"A/Index.md"_qs)};
        const std::optional<QString> rewritten = LinkRewriting::rewrite(c.text, move, relocation, targets);
        EXPECT_EQ(rewritten, c.expected);
        pennwick::testing::expectScanFinds(relocation, targets, move, c.text, rewritten);
        // %28 has to be read back as the parenthesis in the real filename: <A %28draft.md> must
        // lead to A/A (draft.md.
        EXPECT_TRUE(leadsTo(*rewritten, folder(u"A"_qs), targets.applying(relocation), c.renamedTo));
        // The editor reads it as a link, and the next rewrite reads it again.
        const std::optional<QUrl> url = NoteLinks::urlAt(3, *rewritten, std::nullopt);
        // Position 3 is the opening parenthesis right after [a], which belongs to the link in each
        // case, whatever the new name is.
        ASSERT_TRUE(url);
        // The heading is no part of the note's path, so the case with #x still gives the plain
        // note.
        EXPECT_EQ(NoteLink::notePath(*url, folder(u"A"_qs)), note(c.renamedTo));
        // Renaming back must restore the first text, with its title or heading and without the
        // encoding. This rewrite starts from the targets after the first rename, as the note is
        // found there under its new name.
        const Relocation back = resolvingRenames({{c.renamedTo, u"A/My Plan.md"_qs}});
        EXPECT_EQ(LinkRewriting::rewrite(*rewritten, move, back, targets.applying(relocation)),
                  c.text.startsWith(u"[a](<My Plan.md#x>)") ? u"[a](<My Plan.md#x>)"_qs : c.text);
    }
}

// The second table holds texts that give no link to follow. Each has [[B/Other]] added, because
// expectRewritesThatResolve wants a destination even where nothing is rewritten.
TEST(RewrittenLinksResolve, ReferenceDefinitionsAndWrappedLinks)
{
    const WikiTargets targets = resolvingProject({u"A/Plan.md"_qs, u"A/Index.md"_qs, u"B/Other.md"_qs});
    // Only the destination is replaced. Titles in either kind of quotes, angle brackets, quote
    // marks, extra spaces and \r\n line ends come out as they were, though ./Plan.md becomes plain
    // Roadmap.md. In the three-line case the wrapped link ends on a line with a second link, and
    // both have to change.
    expectRewritesThatResolve(
        resolvingRenames({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}}), targets,
        {
            {"a definition", u"A/Index.md"_qs, u"See [the plan][p].\n\n[p]: Plan.md \"Title\"\n"_qs,
             u"See [the plan][p].\n\n[p]: Roadmap.md \"Title\"\n"_qs, u"A/Roadmap.md"_qs},
            {"definitions one after another", u"A/Index.md"_qs,
             u"[a] [b]\n\n[a]: <Plan.md#goals>\n  [b]:   ./Plan.md   'T'\n"_qs,
             u"[a] [b]\n\n[a]: <Roadmap.md#goals>\n  [b]:   Roadmap.md   'T'\n"_qs, u"A/Roadmap.md"_qs},
            {"a definition in a quote", u"A/Index.md"_qs, u"> [p]\n>\n> [p]: Plan.md\n"_qs,
             u"> [p]\n>\n> [p]: Roadmap.md\n"_qs, u"A/Roadmap.md"_qs},
            {"a link whose text wraps", u"A/Index.md"_qs, u"Read [the whole\nplan](Plan.md \"t\") today.\n"_qs,
             u"Read [the whole\nplan](Roadmap.md \"t\") today.\n"_qs, u"A/Roadmap.md"_qs},
            {"over three lines, beside a link of its own", u"A/Index.md"_qs,
             u"- [the\r\n  whole\r\n  plan](Plan.md) and [p](Plan.md)\r\n"_qs,
             u"- [the\r\n  whole\r\n  plan](Roadmap.md) and [p](Roadmap.md)\r\n"_qs, u"A/Roadmap.md"_qs},
            {"a wrapped picture link in a quote", u"A/Index.md"_qs, u"> [see\n> it](Plan.md)\n"_qs,
             u"> [see\n> it](Roadmap.md)\n"_qs, u"A/Roadmap.md"_qs},
        });
    // What only looks like a definition or a wrapped link is no link and stays.
    expectRewritesThatResolve(resolvingRenames({{u"A/Plan.md"_qs, u"A/Roadmap.md"_qs}}), targets,
                              {
                                  {"a definition cannot break into a paragraph", u"A/Index.md"_qs,
                                   u"Some text\n[p]: Plan.md\n\n[[B/Other]]"_qs, std::nullopt, u"B/Other.md"_qs},
                                  {"a footnote", u"A/Index.md"_qs, u"[^1]: Plan.md\n\n[[B/Other]]"_qs, std::nullopt,
                                   u"B/Other.md"_qs},
                                  {"not a title after the destination", u"A/Index.md"_qs,
                                   u"[p]: Plan.md words\n\n[[B/Other]]"_qs, std::nullopt, u"B/Other.md"_qs},
                                  {"a heading ends the paragraph", u"A/Index.md"_qs,
                                   u"# [Head\nline](Plan.md)\n\n[[B/Other]]"_qs, std::nullopt, u"B/Other.md"_qs},
                              });
}

TEST(RewrittenLinksResolve, CodeIsWhatTheParserReadsAsCode)
{
    const WikiTargets targets = resolvingProject({u"Plan.md"_qs, u"Index.md"_qs});
    const Relocation relocation = resolvingRenames({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    // The samples are kept apart from the links added to them in the tables below, so the same
    // string can stand in the text and in the expected result, which shows that nothing inside it
    // was touched.
    const QString quotedFence = u"> ```md\n> [[Plan]] [p](Plan.md)\n> ```\n"_qs;
    // The two spaces before the fence make it part of the list item. The line added later has
    // none, so it falls outside the item.
    const QString listFence = u"- item\n\n  ~~~\n  [[Plan]]\n  ~~~\n"_qs;
    // The blank line matters: straight after "Text" an indented line would carry on the paragraph
    // and its links would be real ones.
    const QString indented = u"Text\n\n    [[Plan]] [p](Plan.md)\n"_qs;
    // Five spaces follow the quote mark: one belongs to the mark, and the other four make the line
    // indented code.
    const QString quotedIndented = u">     [[Plan]]\n"_qs;
    // An HTML block opened by <div> runs on to the next blank line, not to the closing tag. That
    // is why the tables put an empty line before the link they add.
    const QString htmlBlock = u"<div>\n[[Plan]]\n</div>\n"_qs;
    // The backticks here are part of the HTML. Taken for an opening fence, they would turn
    // everything after them into code, and the links that follow would be left with the old name.
    const QString fenceInHtml = u"<pre><code>\n```</code></pre>\n\n"_qs;
    expectRewritesThatResolve(
        relocation, targets,
        {
            {"a fence in a quote", u"Index.md"_qs, quotedFence + u"[[Plan]]"_qs, quotedFence + u"[[Roadmap]]"_qs,
             u"Roadmap.md"_qs},
            {"a fence in a list item", u"Index.md"_qs, listFence + u"[[Plan]]"_qs, listFence + u"[[Roadmap]]"_qs,
             u"Roadmap.md"_qs},
            {"indented code", u"Index.md"_qs, indented + u"\n[[Plan]]"_qs, indented + u"\n[[Roadmap]]"_qs,
             u"Roadmap.md"_qs},
            {"indented code in a quote", u"Index.md"_qs, quotedIndented + u"\n[[Plan]]"_qs,
             quotedIndented + u"\n[[Roadmap]]"_qs, u"Roadmap.md"_qs},
            {"an HTML block", u"Index.md"_qs, htmlBlock + u"\n[[Plan]]"_qs, htmlBlock + u"\n[[Roadmap]]"_qs,
             u"Roadmap.md"_qs},
            {"a fence line inside an HTML block opens nothing", u"Index.md"_qs,
             fenceInHtml + u"[[Plan]] [p](Plan.md)\n"_qs, fenceInHtml + u"[[Roadmap]] [p](Roadmap.md)\n"_qs,
             u"Roadmap.md"_qs},
        });

    // The reading view shows the code as written and converts the links outside it.
    struct ReadCase {
        const char* name;
        QString text;
        QString code;
    };
    // The code comes back without the quote marks and indents that only place it, so ">
    // [[Plan]]" shows as "[[Plan]]". The last case expects no code, since its backticks open no
    // block.
    const ReadCase reads[] = {
        {"a fence in a quote", quotedFence + u"[[Plan]]"_qs, u"[[Plan]] [p](Plan.md)\n"_qs},
        {"a fence in a list item", listFence + u"[[Plan]]"_qs, u"[[Plan]]\n"_qs},
        {"indented code", indented + u"\n[[Plan]]"_qs, u"[[Plan]] [p](Plan.md)\n"_qs},
        {"indented code in a quote", quotedIndented + u"\n[[Plan]]"_qs, u"[[Plan]]\n"_qs},
        {"a fence line inside an HTML block", fenceInHtml + u"[[Plan]]\n"_qs, QString()},
    };
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeText(c.text, FolderPath::root(), targets), c.code);
        // Nothing is renamed in this part, so the link outside the code still leads to Plan.md.
        EXPECT_TRUE(leadsTo(c.text, FolderPath::root(), targets, u"Plan.md"_qs));
    }
    // The HTML block is checked on the converted text, before any parsing: [[Plan]] between the
    // tags must not become a Markdown link. The second argument says that there is no front
    // matter.
    const QString html = WikiLinks::markdownBody(htmlBlock, std::nullopt, FolderPath::root(), targets);
    EXPECT_EQ(html, htmlBlock);
}

TEST(RewrittenLinksResolve, ANameAsWrittenComesBeforeOneThatOnlyFolds)
{
    // Crèdits.md wins the tie-breaks of depth and path order against Sub/Credits.md.
    const WikiTargets targets = resolvingProject({u"Cr\u00e8dits.md"_qs, u"Sub/Credits.md"_qs, u"Sub/Index.md"_qs,
                                         u"Other/Index.md"_qs, u"Sub/CREDITS.png"_qs, u"credits.png"_qs});
    // Hides the ResolveCase declared above for the rest of this test. The braces in the call to
    // expectRewritesThatResolve further down still build that other type.
    struct ResolveCase {
        const char* name;
        QString linking;
        QString link;
        QString target;
    };
    // [[Credits]] goes to Sub/Credits.md although Crèdits.md lies nearer the root, as the spelling
    // counts before the tie-breaks. An e followed by U+0300 is the same name as one with U+00E8.
    // [[CRÉDITS]] has an accent that neither note has, so it matches both only by folding and the
    // tie-breaks choose Crèdits.md. Among the pictures, CREDITS.png in Sub comes before
    // credits.png in the root for the same reason as the notes.
    const ResolveCase resolves[] = {
        {"the same name", u"Other/Index.md"_qs, u"[[Credits]]"_qs, u"Sub/Credits.md"_qs},
        {"the same name, composed otherwise", u"Other/Index.md"_qs, u"[[Cre\u0300dits]]"_qs, u"Cr\u00e8dits.md"_qs},
        {"the same letters in another case", u"Other/Index.md"_qs, u"[[credits.md]]"_qs, u"Sub/Credits.md"_qs},
        {"only the fold matches both: the tie-breaks", u"Other/Index.md"_qs, u"[[CR\u00c9DITS]]"_qs,
         u"Cr\u00e8dits.md"_qs},
        {"a picture by its name", u"Other/Index.md"_qs, u"![[CREDITS.png]]"_qs, u"Sub/CREDITS.png"_qs},
    };
    for (const ResolveCase& c : resolves) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(leadsTo(c.link, note(c.linking).folder, targets, c.target));
        // The lookup at a position in the text must agree with the reading view. Position 2 lies
        // inside each link: it is the first letter of a name after [[, or the second bracket of an
        // embed.
        const std::optional<QUrl> url = WikiLinks::url(2, c.link, std::nullopt, note(c.linking).folder, targets);
        ASSERT_TRUE(url);
        EXPECT_EQ(ImageAddress::file(*url, note(c.linking).folder), image(c.target));
    }
    // Rewriting means the same note: the link to Sub/Credits.md follows its rename, the
    // one that means Crèdits.md stays.
    expectRewritesThatResolve(resolvingRenames({{u"Sub/Credits.md"_qs, u"Sub/Thanks.md"_qs}}), targets,
                              {
                                  {"the note named as written", u"Other/Index.md"_qs, u"[[Credits]]"_qs,
                                   u"[[Thanks]]"_qs, u"Sub/Thanks.md"_qs},
                                  {"the note that only folds", u"Other/Index.md"_qs, u"[[Cr\u00e8dits]]"_qs,
                                   std::nullopt, u"Cr\u00e8dits.md"_qs},
                              });
}

TEST(RewrittenLinksResolve, FootnoteDefinitionsStayText)
{
    // Text that reads as a destination (a word, an address) made them link definitions.
    const QString text = u"A claim[^1] and another[^note].\n\n[^1]: https://example.com/source\n\n"
                         u"> [^note]: Plan.md \"Title\"\n\n```\n[^2]: in code\n```\n"_qs;
    // The text goes straight to the parser, without the wiki link conversion, so it is the parser
    // itself that has to keep footnotes from becoming definitions.
    const std::optional<ParsedMarkdown> parsed = MarkdownParser::parse(text);
    ASSERT_TRUE(parsed);
    QStringList shown;
    // No run may carry a link, not even the one that shows the https address. The texts are
    // gathered in order to be compared as a whole below.
    for (const ParsedMarkdown::Run& run : parsed->runs) {
        shown.append(run.text.string());
        for (const AttributedText::Run& r : run.text.runs())
            EXPECT_FALSE(r.attributes.link) << run.text.string().toStdString();
    }
    // No backslash shows anywhere. In the fenced code one would be visible, as Markdown has no
    // escapes there, so [^2] must reach the parser unescaped.
    EXPECT_EQ(shown, (QStringList{u"A claim[^1] and another[^note]."_qs, u"[^1]: https://example.com/source"_qs,
                                  u"[^note]: Plan.md \"Title\""_qs, u"[^2]: in code\n"_qs}));
    // The backslash goes before the bracket, after a quote mark if there is one. A label that is
    // empty or has a space in it makes no footnote and stays as it is. [^d]: with nothing after it
    // is still escaped, and its \r\n is kept.
    EXPECT_EQ(MarkdownParser::plainFootnotes(u"> [^a]: x\n[^]: y\n[^b c]: z\n[^d]:\r\n"_qs),
              u"> \\[^a]: x\n[^]: y\n[^b c]: z\n\\[^d]:\r\n"_qs);
}

TEST(RewrittenLinksResolve, CodeSpansOverSeveralLines)
{
    const WikiTargets targets = resolvingProject({u"Plan.md"_qs, u"Index.md"_qs});
    // A code span runs on over line ends up to as many backticks as opened it: one in the first,
    // two in the second, which also crosses a quote mark. Read line by line, [[Plan]] in the
    // second line would look like a link.
    const QString text = u"See [[Plan]] and `code that\n[[Plan]] goes on\n[[Plan]]` then [[Plan]].\n"
                         u"> a ``[p](Plan.md)\n> b`` [p](Plan.md)\n"_qs;
    // Of the four [[Plan]] only the first and the last lie outside the code and change; of the two
    // [p](Plan.md) only the second does.
    const QString expected = u"See [[Roadmap]] and `code that\n[[Plan]] goes on\n[[Plan]]` then [[Roadmap]].\n"
                             u"> a ``[p](Plan.md)\n> b`` [p](Roadmap.md)\n"_qs;
    expectRewritesThatResolve(resolvingRenames({{u"Plan.md"_qs, u"Roadmap.md"_qs}}), targets,
                              {{"wrapped code spans", u"Index.md"_qs, text, expected, u"Roadmap.md"_qs}});

    // The conversion for reading has to find the same spans as the rewriting. It turns the same
    // two wiki links into Markdown and leaves those in the code alone.
    const QString reading = WikiLinks::markdownBody(text, std::nullopt, FolderPath::root(), targets);
    EXPECT_EQ(reading, u"See [Plan](Plan.md) and `code that\n[[Plan]] goes on\n[[Plan]]` then [Plan](Plan.md).\n"
                       u"> a ``[p](Plan.md)\n> b`` [p](Plan.md)\n"_qs);
}
