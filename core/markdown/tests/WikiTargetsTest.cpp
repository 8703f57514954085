/*
 * Checks the index that finds a project's notes and pictures by name, and the links resolved
 * against it. A link's target is split into folders and a name, the name is folded to a key, the
 * key gives the candidates, and the folder of the linking note helps to pick one. The index can be
 * edited in place or copied with moves applied, and must equal one built afresh from the same
 * paths. The later tests go from a line of Markdown to the relative destination of its link.
 */
#include "core/markdown/WikiTargets.h"
#include "core/markdown/tests/FolderPaths.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;

namespace {

using markdowntest::F;
using markdowntest::N;

// Takes the steps of a note lookup in order. The note extension has to go before the name is
// folded, because notes are filed without it: "Idea.MARKDOWN" and "Idea" both look up "idea". A
// target without a name and a name without notes both end as no result.
std::optional<NotePath> resolveNote(const WikiTargets& t, const QString& target, const FolderPath& from)
{
    const auto parsed = WikiTargets::parseTarget(target);
    if (!parsed)
        return std::nullopt;
    const auto candidates = t.notesNamed(WikiTargets::fold(WikiTargets::noteName(parsed->name)));
    return candidates ? WikiTargets::pickNote(*candidates, parsed->folders, from) : std::nullopt;
}

}  // namespace

TEST(WikiTargets, FoldIgnoresCaseDiacriticsAndWidth)
{
    const QString key = WikiTargets::fold(u"Idea");
    // Capitals, a composed accent, a combining accent and full-width letters must all fold to the
    // one key, or a link would miss its note depending on how it was typed.
    for (const char16_t* name : {u"IDEA", u"Id\u00e9a", u"Ide\u0301a", u"\uff29\uff44\uff45\uff41"})
        EXPECT_EQ(WikiTargets::fold(name), key) << QString::fromUtf16(name).toStdString();
}

TEST(WikiTargets, ParsesTargetsAndNoteNames)
{
    using T = WikiTargets::Target;
    // No folder list means the target named no folder, so the note may lie in more than one place.
    // The empty list that "/Idea" gives below is different: it asks for the top folder.
    EXPECT_EQ(WikiTargets::parseTarget(u"Idea"), (T{std::nullopt, u"Idea"_qs}));
    // Folders come back trimmed and folded, ready to compare; the name is trimmed but keeps its
    // letter case.
    EXPECT_EQ(WikiTargets::parseTarget(u" Inbox / Idea "), (T{QStringList{u"inbox"_qs}, u"Idea"_qs}));
    EXPECT_EQ(WikiTargets::parseTarget(u"/Idea"), (T{QStringList{}, u"Idea"_qs}));
    EXPECT_EQ(WikiTargets::parseTarget(u"a//b"), (T{QStringList{u"a"_qs}, u"b"_qs}));
    // Empty parts are dropped before trimming, blank ones are not. So "a//b" has one folder, while
    // the space in "a/ /b" is trimmed to a second, empty folder name.
    EXPECT_EQ(WikiTargets::parseTarget(u"a/ /b"), (T{QStringList{u"a"_qs, u""_qs}, u"b"_qs}));
    EXPECT_FALSE(WikiTargets::parseTarget(u""));
    EXPECT_FALSE(WikiTargets::parseTarget(u"///"));
    // The last part is the name, and here it is blank, so the folder "a" alone makes no target.
    EXPECT_FALSE(WikiTargets::parseTarget(u"a/ "));

    EXPECT_EQ(WikiTargets::noteName(u"Idea.md"_qs), u"Idea");
    EXPECT_EQ(WikiTargets::noteName(u"Idea.MARKDOWN"_qs), u"Idea");
    EXPECT_EQ(WikiTargets::noteName(u"Report.final"_qs), u"Report.final");
    // Nothing stands before the extension, so the whole filename is the name.
    EXPECT_EQ(WikiTargets::noteName(u".md"_qs), u".md");
}

TEST(WikiTargets, ResolvesWithTheTieBreaks)
{
    const WikiTargets t({N({}, u"Idea.md"_qs), N({u"Inbox"_qs}, u"Idea.md"_qs)}, {});
    struct Case { const char16_t* target; FolderPath from; std::optional<NotePath> note; };
    // Without folders in the target, the note beside the linking one wins: "Idea" read from Inbox
    // finds Inbox/Idea.md, but from Projects the one at the top. A leading slash overrides this
    // even from Inbox. "Idea.txt" finds nothing, since ".txt" is not removed as a note extension.
    const Case cases[] = {
        {u"Idea", F({u"Projects"_qs}), N({}, u"Idea.md"_qs)},
        {u"Idea", F({u"Inbox"_qs}), N({u"Inbox"_qs}, u"Idea.md"_qs)},
        {u"Inbox/Idea", F({}), N({u"Inbox"_qs}, u"Idea.md"_qs)},
        {u"inbox/IDEA", F({u"Projects"_qs}), N({u"Inbox"_qs}, u"Idea.md"_qs)},
        {u"/Idea", F({u"Inbox"_qs}), N({}, u"Idea.md"_qs)},
        {u"Id\u00e9a", F({}), N({}, u"Idea.md"_qs)},
        {u"Idea.MARKDOWN", F({}), N({}, u"Idea.md"_qs)},
        {u"Idea.txt", F({}), std::nullopt},
        {u"Other/Idea", F({}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveNote(t, QString::fromUtf16(c.target), c.from), c.note)
            << QString::fromUtf16(c.target).toStdString();

    // Fewer folders first, then plain text order of the paths.
    EXPECT_EQ(resolveNote(WikiTargets({N({u"A"_qs, u"x"_qs}, u"Idea.md"_qs), N({u"B"_qs}, u"Idea.md"_qs)}, {}),
                          u"Idea"_qs, F({})),
              N({u"B"_qs}, u"Idea.md"_qs));
    // Both lie one folder deep, so the path decides; B is passed first to show that the order of
    // the input does not.
    EXPECT_EQ(resolveNote(WikiTargets({N({u"B"_qs}, u"Idea.md"_qs), N({u"A"_qs}, u"Idea.md"_qs)}, {}), u"Idea"_qs,
                          F({})),
              N({u"A"_qs}, u"Idea.md"_qs));
}

TEST(WikiTargets, KeepsTheTrashOutAndStaysConsistent)
{
    WikiTargets t({N({u".trash"_qs}, u"Idea.md"_qs)}, {ImageFile(F({u".trash"_qs}), u"a.png"_qs)});
    EXPECT_EQ(t, WikiTargets::empty());

    const NotePath idea = N({}, u"Idea.md"_qs);
    t.addNote(idea);
    t.addNote(idea);
    // Adding the same path twice must keep one entry, or a single removal would leave the note
    // behind.
    ASSERT_EQ(t.notesNamed(u"idea"_qs)->size(), 1u);
    t.removeNote(N({}, u"Other.md"_qs));
    EXPECT_EQ(t.notes().size(), 1u);
    t.removeNote(idea);
    // The key has to go with its last note. An empty list left under it would make the index
    // differ from a fresh one.
    EXPECT_TRUE(t.notesByName.empty());

    const ImageFile photo(F({}), u"photo.PNG"_qs);
    t.addImage(photo);
    // Pictures are filed under the folded name with its extension, unlike notes.
    const auto images = t.imagesNamed(WikiTargets::fold(u"Photo.png"));
    ASSERT_TRUE(images);
    EXPECT_EQ(WikiTargets::pickImage(*images, std::nullopt, F({})), photo);
}

TEST(WikiTargets, FindsEachPathAmongItsNameAndComparesWhateverTheOrder)
{
    const NotePath top = N({}, u"Idea.md"_qs);
    const NotePath below = N({u"A"_qs}, u"IDEA.md"_qs);
    // Folds to the same key as the two above, so a lookup that stopped at the name would wrongly
    // report it as present.
    const NotePath other = N({u"B"_qs}, u"Id\u00e9a.md"_qs);
    const WikiTargets t({top, below}, {});
    EXPECT_TRUE(t.contains(top));
    EXPECT_TRUE(t.contains(below));
    EXPECT_FALSE(t.contains(other));
    EXPECT_FALSE(t.contains(ImageFile(F({}), u"Idea.md"_qs)));

    EXPECT_EQ(t, WikiTargets({below, top}, {}));
    // Same key and same number of notes, but one path differs, so comparing keys and counts would
    // not be enough.
    EXPECT_NE(t, WikiTargets({top, other}, {}));
    EXPECT_NE(t, WikiTargets({top}, {}));
    WikiTargets moved = t;
    EXPECT_FALSE(moved.removeNote(other));
    EXPECT_TRUE(moved.removeNote(below));
    EXPECT_FALSE(moved.removeNote(below));
    EXPECT_EQ(moved.notes(), std::vector<NotePath>{top});
    EXPECT_TRUE(moved.addNote(other));
    EXPECT_FALSE(moved.addNote(other));
    EXPECT_EQ(moved, WikiTargets({other, top}, {}));
}

TEST(WikiTargets, FollowsMovesOnACopy)
{
    const NotePath a = N({u"Inbox"_qs}, u"Idea.md"_qs);
    const NotePath b = N({u"Inbox"_qs, u"Old"_qs}, u"Idea.md"_qs);
    // Begins with the same letters as Inbox without lying in it; a move that compared paths as
    // plain text would take it along.
    const NotePath c = N({u"Inboxes"_qs}, u"Idea.md"_qs);
    const ImageFile pic(F({u"Inbox"_qs, u"Attachments"_qs}), u"P.png"_qs);
    const WikiTargets before({a, b, c}, {pic});

    // The new folder is again called Inbox, one level down. Notes directly inside, notes in
    // subfolders and pictures all move, each keeping the rest of its path.
    const WikiTargets after = before.applying(Relocation::folder(F({u"Inbox"_qs}), F({u"Archive"_qs, u"Inbox"_qs})));
    EXPECT_EQ(after, WikiTargets({N({u"Archive"_qs, u"Inbox"_qs}, u"Idea.md"_qs),
                                  N({u"Archive"_qs, u"Inbox"_qs, u"Old"_qs}, u"Idea.md"_qs), c},
                                 {ImageFile(F({u"Archive"_qs, u"Inbox"_qs, u"Attachments"_qs}), u"P.png"_qs)}));
    EXPECT_EQ(before, WikiTargets({c, b, a}, {pic}));  // untouched, and order does not matter

    // A rename moves the note to another key: "plan" now finds it, and "idea" keeps the other two
    // of its three.
    const WikiTargets renamed = before.applying(Relocation::notes({{a, N({u"Inbox"_qs}, u"Plan.md"_qs)}}));
    EXPECT_TRUE(renamed.notesNamed(u"plan"_qs));
    EXPECT_EQ(renamed.notesNamed(u"idea"_qs)->size(), 2u);
}

namespace {

QString destinationOf(const WikiTargets& t, const QString& line, const FolderPath& from)
{
    // The empty optional says that no code fence is open before the line.
    const auto links = WikiLinks::links(line, std::nullopt);
    return links.empty() ? QStringLiteral("<no link>") : t.destination(links.front(), line, from);
}

}  // namespace

TEST(WikiTargets, DestinationsOfResolvedAndUnresolvedLinks)
{
    const WikiTargets t({N({}, u"Idea.md"_qs), N({u"Inbox"_qs}, u"Idea.md"_qs), N({u"A"_qs}, u"Report.final.md"_qs),
                         N({}, u"Photo.png.md"_qs)},
                        {ImageFile(F({u"Pics"_qs}), u"photo.PNG"_qs)});
    const FolderPath inbox = F({u"Inbox"_qs});
    struct Case { const char16_t* line; FolderPath from; const char16_t* destination; };
    // A resolved link gives the path from the linking note's folder to the file, percent-encoded
    // and without the heading. An unresolved one gives the path where its note would lie:
    // "Plans/Next" from Inbox becomes "../Plans/Next.md". The ".md" is added to names without an
    // extension, so "Missing.final" and "photo.png" stay as written.
    const Case cases[] = {
        {u"[[Idea]]", inbox, u"Idea.md"},
        {u"[[Idea]]", F({u"Projects"_qs}), u"../Idea.md"},
        {u"see [[/Idea|the idea]] now", inbox, u"../Idea.md"},
        {u"[[Idea.txt]]", inbox, u"Idea.txt"},
        {u"[[Report.final]]", F({}), u"A/Report.final.md"},
        {u"[[Missing.final]]", F({}), u"Missing.final"},
        {u"![[Photo.png]]", inbox, u"../Pics/photo.PNG"},
        {u"[[Photo.png]]", F({}), u"Pics/photo.PNG"},  // a picture's name never finds the note
        {u"[[Plans/Next]]", inbox, u"../Plans/Next.md"},
        {u"[[Next]]", inbox, u"Next.md"},
        {u"[[Plans/photo.png]]", inbox, u"../Plans/photo.png"},
        {u"[[My Idea#Goals]]", F({}), u"My%20Idea.md"},
        {u"[[.trash/Idea]]", F({}), u".trash/Idea.md"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(destinationOf(t, QString::fromUtf16(c.line), c.from), QString::fromUtf16(c.destination))
            << QString::fromUtf16(c.line).toStdString();
}

TEST(WikiLinks, LinksOfALineAndTheUrlUnderAClick)
{
    const QString line = QStringLiteral("a [[One]] and ![[two.png]] `[[code]]`");
    const auto links = WikiLinks::links(line, std::nullopt);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_LT(links[0].range.lower, links[1].range.lower);
    EXPECT_TRUE(links[1].isEmbed);
    // The same kind of text yields no links while a fence is open.
    EXPECT_TRUE(WikiLinks::links(u"[[Idea]]", CodeFence{u'`', 3}).empty());

    const WikiTargets t({N({}, u"One.md"_qs)}, {});
    // Unit 4 is the "O" of "[[One]]", which covers units 2 to 8. The upper end, 9, already lies
    // outside, so a click there finds no link.
    EXPECT_EQ(WikiLinks::url(4, line, std::nullopt, F({}), t), QUrl(u"One.md"_qs));
    EXPECT_EQ(WikiLinks::url(links[0].range.upper, line, std::nullopt, F({}), t), std::nullopt);
    EXPECT_EQ(WikiLinks::url(0, line, std::nullopt, F({}), t), std::nullopt);
}

TEST(WikiTargets, ANameKeepsItsNotesAsTheyComeAndGo)
{
    const NotePath top = N({}, u"Plan.md"_qs);
    const NotePath work = N({u"Work"_qs}, u"plan.md"_qs);
    const NotePath home = N({u"Home"_qs}, u"PLAN.md"_qs);
    // The order of the notes under one name is not part of what is checked, so both sides are
    // sorted before they are compared.
    const auto sorted = [](std::vector<NotePath> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    const auto named = [&](const WikiTargets& t) {
        const auto found = t.notesNamed(u"plan"_qs);
        return found ? sorted(std::vector(found->begin(), found->end())) : std::vector<NotePath>();
    };
    // Each step: the note added (true) or removed, whether that changed the targets, and
    // the notes of the name after it.
    struct Step {
        NotePath note;
        bool add;
        bool changes;
        std::vector<NotePath> after;
    };
    // The fourth step adds a note that is already there and the sixth removes one that is gone;
    // both must report no change. The others take the name from none to three notes and back to
    // none, passing through one and two in both directions.
    const std::vector<Step> steps{
        {top, true, true, {top}},
        {work, true, true, {top, work}},
        {home, true, true, {top, work, home}},
        {work, true, false, {top, work, home}},
        {top, false, true, {work, home}},
        {top, false, false, {work, home}},
        {home, false, true, {work}},
        {top, true, true, {top, work}},
        {work, false, true, {top}},
        {top, false, true, {}},
    };
    WikiTargets t;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        EXPECT_EQ(step.add ? t.addNote(step.note) : t.removeNote(step.note), step.changes) << "step " << i;
        EXPECT_EQ(named(t), sorted(step.after)) << "step " << i;
        // Asks for all three at every step, so a note that should be gone is noticed as well as
        // one that is missing.
        for (const NotePath& note : {top, work, home})
            EXPECT_EQ(t.contains(note), std::find(step.after.begin(), step.after.end(), note) != step.after.end())
                << "step " << i;
        // Compared with an index built in one go, so anything a removal leaves behind shows up at
        // the step that caused it.
        EXPECT_EQ(t, WikiTargets(step.after, {})) << "step " << i;
        // The name as written first, then the shallowest, then the first in path order.
        std::optional<NotePath> resolved;
        // The list is in order of preference, so the first one present is expected. With only Work
        // and Home left it is Home: both are one folder deep, and "Home" sorts before "Work".
        for (const NotePath& note : {top, home, work})
            if (!resolved && std::find(step.after.begin(), step.after.end(), note) != step.after.end())
                resolved = note;
        EXPECT_EQ(resolveNote(t, u"Plan"_qs, F({})), resolved) << "step " << i;
    }
    EXPECT_TRUE(t.notesByName.empty());
}
