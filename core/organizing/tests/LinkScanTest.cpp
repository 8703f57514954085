/*
 * Checks the quick look at a note's bytes that decides whether a relocation could change its
 * links, and the link words that serve the same purpose. Both may report a text that then stays as
 * it is, but neither may miss one that the rewrite changes. The tables therefore state the scan's
 * exact answer and use the real rewriter as a one-way check on top. A final test does the same
 * with random projects, moves and spellings.
 */
#include "core/organizing/LinkScan.h"
#include "core/organizing/LinkWords.h"

#include "core/organizing/tests/LinkFixtures.h"
#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <algorithm>
#include <random>

namespace linkScanTest {

using namespace pennwick;
using namespace pennwick::testpaths;

WikiTargets project(std::initializer_list<QString> paths) { return pennwick::testing::linkProject(paths); }

struct Case {
    const char* name;
    QString text;
    // The scan's answer, not the rewrite's: it may be true for a text that the rewrite leaves
    // alone.
    bool found;
};

// Whether a word of the note's link lines begins with one of the terms.
bool wordsBegin(const QString& text, const std::vector<LinkWords::Word>& terms)
{
    // An empty list of terms matches no text. That differs from having no terms at all, which the
    // callers accept as a pass.
    const std::vector<LinkWords::Word> words = LinkWords::ofNote(text.toUtf8());
    return std::any_of(words.begin(), words.end(), [&](const LinkWords::Word& word) {
        return std::any_of(terms.begin(), terms.end(), [&](const LinkWords::Word& term) { return word.startsWith(term); });
    });
}

// Each text as written by A/Index.md, which stays; when the rewrite changes it, the scan
// must have found it, and so must the link words a reading keeps of it.
void expectScan(const Relocation& relocation, const WikiTargets& targets, const std::vector<Case>& cases,
                const std::vector<ImageTransfer>& pictures = {})
{
    const LinkRewriting rewriting(relocation, targets, {}, {}, {});
    const LinkScan scan(rewriting, pictures);
    // No value means that the words can't narrow the notes down, and then the check of the words
    // below is passed over.
    const std::optional<std::vector<LinkWords::Word>> terms = LinkWords::movingTerms(rewriting, pictures);
    const NoteMove move{note(u"A/Index.md"_qs), note(u"A/Index.md"_qs)};
    LinkRewriting::PictureMoves carried;
    for (const ImageTransfer& t : pictures)
        carried.emplace(t.from, t.to);
    // The rewriter gets the same carried pictures as the scan, here as a map from old to new
    // place. Otherwise the two would judge different moves.
    const LinkRewriting::Rewriter rewriter(relocation, targets, &carried);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = scan.mayChange(c.text.toUtf8());
        EXPECT_EQ(found, c.found);
        // This holds in one direction: a changed text must have been found. A found text that
        // doesn't change is no error here.
        if (rewriter.rewrite(c.text, move)) {
            EXPECT_TRUE(found);
            EXPECT_TRUE(!terms || wordsBegin(c.text, *terms));
        }
    }
}

// The scan has to recognise a name in each spelling that a link can use, among them percent
// escapes, wide letters, diacritics and other letter case. Missing one would leave a broken link
// behind, while a needless hit costs just a full reading of the note.
TEST(LinkScan, RenameFindsEveryWayOfNamingTheNote)
{
    const WikiTargets targets = project({u"B/Plan.md"_qs, u"A/Index.md"_qs, u"B/Other.md"_qs, u"C/Roadmap.md"_qs});
    const Relocation relocation = Relocation::notes({{note(u"B/Plan.md"_qs), note(u"B/Roadmap.md"_qs)}});
    // The new name counts too: once B/Roadmap.md arrives, the bare [[Roadmap]] may find another
    // note than C/Roadmap.md. The name outside a link is a hit if the text has some link, as in
    // the line with [[Other]], but not in a text with no link. [[Plans]] shows that a longer name
    // isn't taken for Plan.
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
    // Notes and pictures below the folder are looked for by their bare names as well, so [[deep]]
    // is found without a folder. Links to C stay unreported although the folder moves there.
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
    // The picture is renamed on its way, from shot.png to shot 2.png. Both names have to be looked
    // for, the old one for links that must follow and the new one for links whose meaning the
    // arrival may change. A picture that merely shares the folder isn't reported.
    expectScan(relocation, targets,
               {
                   {"a Markdown picture", u"![s](../B/shot.png)\n"_qs, true},
                   {"a wiki embed", u"![[shot.png]]\n"_qs, true},
                   {"the arriving name", u"![[shot 2.png]]\n"_qs, true},
                   {"another picture", u"![o](../B/other.png)\n"_qs, false},
               },
               {ImageTransfer{image(u"B/shot.png"_qs), image(u"C/shot 2.png"_qs)}});
}

// The scan makes its keys from bytes and the targets fold theirs from text. If the two differed
// for a single character, links with that character would be missed.
TEST(LinkScan, PlainAsciiKeysFoldAsTheTargetsFold)
{
    // Runs over the printable ASCII characters, from the space to the tilde. The x and Y around
    // each one keep a space away from the ends, where it would be trimmed, and the capital gives
    // each name a letter to fold.
    for (char c = 0x20; c < 0x7f; ++c) {
        const QByteArray name = QByteArray("x") + c + "Y";
        std::vector<std::string> keys;
        LinkScan::wikiKeys(name, keys);
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.front(), WikiTargets::fold(text::trimmedWhitespace(QString::fromLatin1(name))).toStdString())
            << name.constData();
    }
}

// When the root folder moves, every note moves with it. Even a text without links must then be
// reported, because no look at its content can rule it out.
TEST(LinkScan, TheRootFolderMakesEveryNoteACandidate)
{
    const LinkRewriting rewriting(Relocation::folder(FolderPath::root(), folder(u"X"_qs)), project({}), {}, {}, {});
    EXPECT_TRUE(LinkScan(rewriting, {}).mayChange("no links"));
}


// Random links in every form to notes with names in several scripts and spellings; every
// text the rewrite changes must be found by the scan and by the link words.
TEST(LinkScan, RandomLinksThatChangeAreAlwaysFound)
{
    const QStringList names = {u"Plan"_qs, u"Über uns"_qs, u"Café"_qs, u"a_b"_qs, u"100% sure"_qs, u"x-y (2)"_qs,
                               u"日本語メモ"_qs, u"Σίσυφος"_qs, u"2024-01-02"_qs, u"Straße"_qs, u"_lead"_qs};
    const QStringList folders = {u"B"_qs, u"A"_qs, u"A/C d"_qs, u"Ärger"_qs};
    int rewritten = 0;
    for (unsigned round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // The seed depends on the round alone, so a failure can be repeated from the round number
        // in the trace.
        std::mt19937 random(round + 11);
        const auto pick = [&](const QStringList& list) { return list[static_cast<qsizetype>(random() % list.size())]; };
        std::vector<QString> paths{u"A/Index.md"_qs};
        // Draws again on a repeated path until there are seven different ones. Four folders and
        // eleven names allow 44 paths, so the loop doesn't run dry.
        while (paths.size() < 7) {
            const QString path = pick(folders) + u'/' + pick(names) + u".md"_qs;
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        paths.push_back(u"B/pic one.png"_qs);
        WikiTargets targets;
        for (const QString& path : paths)
            path.endsWith(u".md") ? (void)targets.addNote(note(path)) : (void)targets.addImage(image(path));
        // There are eight paths now, so the index is 1 plus a number from 0 to 5. This leaves out
        // the linking note at 0 and the picture at 7.
        const QString moving = paths[1 + random() % (paths.size() - 2)];
        // About one round in three moves the note's whole folder, the others a single note. The
        // added " 2" keeps the new name apart from the names in the list, so a move never lands on
        // an existing note.
        const Relocation relocation =
            random() % 3 == 0 ? Relocation::folder(folder(moving.section(u'/', 0, -2)), folder(u"Moved"_qs))
                              : Relocation::notes({{note(moving), note(u"B/"_qs + pick(names) + u" 2.md"_qs)}});
        // A name as a person might write it: in another case, decomposed, or in wide letters.
        const auto spelled = [&](const QString& name) {
            // Adding 0xFEE0 turns a printable ASCII character into its wide form: P, 0x50, becomes
            // U+FF30. The space has no such partner at that distance and stays.
            switch (random() % 4) {
            case 0: return name.toUpper();
            case 1: return name.normalized(QString::NormalizationForm_D);
            case 2: {
                QString wide;
                for (const QChar c : name)
                    wide += c.unicode() >= 0x21 && c.unicode() <= 0x7e ? QChar(c.unicode() + 0xFEE0) : c;
                return wide;
            }
            default: return name;
            }
        };
        QString text;
        for (int k = 0; k < 3; ++k) {
            const QString target = paths[random() % paths.size()];
            const QString title = target.section(u'/', -1).section(u'.', 0, -2);
            const QString relative = u"../"_qs + target;
            // The slash is exempt from the encoding so that the folders remain separate, as in
            // ../A/Caf%C3%A9.md.
            const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(relative, "/"));
            switch (random() % 6) {
            case 0: text += u"[t]("_qs + encoded + u"#h)\n"_qs; break;
            case 1: text += u"[t](<"_qs + relative + u"> \"t\")\n"_qs; break;
            case 2: text += u"[["_qs + spelled(title) + u"|shown]]\n"_qs; break;
            case 3: text += u"[["_qs + spelled(target.section(u'.', 0, -2)) + u"]]\n"_qs; break;
            case 4: text += u"[r]: "_qs + encoded + u"\n"_qs; break;
            default: text += u"![["_qs + spelled(target.section(u'/', -1)) + u"]]\n"_qs; break;
            }
        }
        const LinkRewriting rewriting(relocation, targets, {}, {}, {});
        const NoteMove move{note(u"A/Index.md"_qs), note(u"A/Index.md"_qs)};
        // Rounds in which the linking note itself moves, for instance with folder A, are passed
        // over, since the scan is meant for notes that stay. So are rounds whose text doesn't
        // change, as nothing has to be found there.
        if (relocation.movedPath(move.from) || !LinkRewriting::Rewriter(relocation, targets).rewrite(text, move))
            continue;
        ++rewritten;
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(LinkScan(rewriting, {}).mayChange(text.toUtf8()));
        const auto terms = LinkWords::movingTerms(rewriting, {});
        EXPECT_TRUE(!terms || wordsBegin(text, *terms));
    }
    EXPECT_GT(rewritten, 100);  // the links change often enough to tell
}

}  // namespace linkScanTest
