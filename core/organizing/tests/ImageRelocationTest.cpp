/*
 * Checks how pictures follow the notes that show them, one stage at a time. References are read
 * from a note's text, a survey turns them into transfers with the notes that need each one, and
 * the folders to read and the collisions are worked out from that survey. The plan then decides
 * which transfers copy and which move, depending on the notes that moved, stay or travel later.
 * Most tests are tables of named cases, with SCOPED_TRACE putting the case name into a failure
 * message.
 */
#include "core/organizing/ImageRelocation.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

// Sets have no defined order, so the paths are sorted before comparing; expected lists in the
// tables must be written in sorted order too.
std::vector<QString> sorted(const std::unordered_set<ImageFile>& files)
{
    std::vector<QString> paths;
    for (const ImageFile& f : files)
        paths.push_back(f.description());
    std::sort(paths.begin(), paths.end());
    return paths;
}

ImageTransfer transfer(const QString& from, const QString& to) { return {image(from), image(to)}; }

using Users = std::unordered_set<NotePath>;

}  // namespace

namespace pennwick {
// GoogleTest finds PrintTo through the argument's namespace, so both printers have to stand in
// pennwick rather than in the unnamed namespace.
void PrintTo(const ImageTransfer& t, std::ostream* os)
{
    *os << t.from.description().toStdString() << " -> " << t.to.description().toStdString();
}
void PrintTo(const ImagePlan& p, std::ostream* os)
{
    *os << "copies " << ::testing::PrintToString(p.copies) << ", moves " << ::testing::PrintToString(p.moves);
}
}  // namespace pennwick

namespace {

// Notes that show A/Attachments/x.png from folder A.
const QString showsX = u"Look: ![x](Attachments/x.png)\n"_qs;

}  // namespace

TEST(ImageRelocation, ReferencesAreThePicturesANoteShowsFromItsFolderOrBelow)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<QString> pictures;
    };
    // Each text is read as a note lying in folder A, so "x.png" means A/x.png. Two spellings of
    // one path, "x.png" and "./x.png", count as one picture. A path with ".." is refused even
    // where it would end up inside A again, as "sub/../x.png" does.
    const Case cases[] = {
        {"attachment", showsX, {u"A/Attachments/x.png"_qs}},
        {"deeper folder and title", u"![](pics/sub/y.png \"Title\")"_qs, {u"A/pics/sub/y.png"_qs}},
        {"shown twice", u"![a](x.png) and ![b](./x.png)"_qs, {u"A/x.png"_qs}},
        {"encoded space", u"![a](my%20pics/a%20b.PNG)"_qs, {u"A/my pics/a b.PNG"_qs}},
        {"angle brackets", u"![a](<my pics/c.jpg>)"_qs, {u"A/my pics/c.jpg"_qs}},
        {"reference style", u"![a][ref]\n\n[ref]: r.gif\n"_qs, {u"A/r.gif"_qs}},
        {"climbs", u"![a](../x.png) ![b](sub/../x.png)"_qs, {}},
        {"absolute", u"![a](/x.png)"_qs, {}},
        {"scheme", u"![a](https://example.com/x.png) ![b](file:///x.png)"_qs, {}},
        {"hidden part", u"![a](.hidden/x.png) ![b](sub/.x.png)"_qs, {}},
        {"not a picture", u"![a](notes.pdf) ![b](x)"_qs, {}},
        {"wiki embed", u"![[x.png]]"_qs, {}},
        {"plain link", u"[x](x.png)"_qs, {}},
        {"inside code", u"```\n![a](code.png)\n```\n`![b](inline.png)`"_qs, {}},
        {"no image marker", u"[x](x.png) ! [y](y.png)"_qs, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(ImageRelocation::references(c.text, folder(u"A"_qs))), c.pictures);
    }
}

TEST(ImageRelocation, SurveyCarriesPicturesToTheSameRelativePlace)
{
    const NotePath a1 = note(u"A/one.md"_qs);
    const NotePath a2 = note(u"A/two.md"_qs);
    const NotePath deep = note(u"A/deep.md"_qs);
    // A/new.md, used in a case below, is deliberately absent here: a note with no text at all must
    // be treated like an unreadable one and bring no transfers.
    const std::unordered_map<NotePath, NoteRead> texts = {
        {a1, NoteRead::text(showsX)},
        {a2, NoteRead::text(showsX)},
        {deep, NoteRead::text(u"![](pics/sub/y.png)"_qs)},
        {note(u"A/broken.md"_qs), NoteRead::unreadable()},
    };
    struct Case {
        const char* name;
        // Maps each note to the folder it goes to, not to its new path, so a mere change of name
        // appears as A to A and needs no transfer.
        std::unordered_map<NotePath, FolderPath> moving;
        ImageSurvey survey;
    };
    // A transfer is keyed by source and target together. Two notes going to B share one entry with
    // both as users, while notes going to B and C give two entries for the same source. The part
    // below the note's folder is kept: A/pics/sub/y.png shown from A lands at B/C/pics/sub/y.png
    // when its note goes to B/C.
    const Case cases[] = {
        {"new name in place", {{a1, folder(u"A"_qs)}}, {}},
        {"to another folder", {{a1, folder(u"B"_qs)}},
         {{{transfer(u"A/Attachments/x.png"_qs, u"B/Attachments/x.png"_qs), Users{a1}}}}},
        {"keeps the folders below", {{deep, folder(u"B/C"_qs)}},
         {{{transfer(u"A/pics/sub/y.png"_qs, u"B/C/pics/sub/y.png"_qs), Users{deep}}}}},
        {"unreadable or unknown", {{note(u"A/broken.md"_qs), folder(u"B"_qs)}, {note(u"A/new.md"_qs), folder(u"B"_qs)}}, {}},
        {"same target shared", {{a1, folder(u"B"_qs)}, {a2, folder(u"B"_qs)}},
         {{{transfer(u"A/Attachments/x.png"_qs, u"B/Attachments/x.png"_qs), Users{a1, a2}}}}},
        {"different targets", {{a1, folder(u"B"_qs)}, {a2, folder(u"C"_qs)}},
         {{{transfer(u"A/Attachments/x.png"_qs, u"B/Attachments/x.png"_qs), Users{a1}},
           {transfer(u"A/Attachments/x.png"_qs, u"C/Attachments/x.png"_qs), Users{a2}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageRelocation::survey(c.moving, texts), c.survey);
    }
}

TEST(ImageRelocation, FoldersToReadRunFromEachNoteDownToItsPictures)
{
    ImageSurvey survey;
    survey.transfers[transfer(u"A/pics/sub/y.png"_qs, u"B/pics/sub/y.png"_qs)] = {note(u"A/n.md"_qs)};
    survey.transfers[transfer(u"x.png"_qs, u"B/x.png"_qs)] = {note(u"root.md"_qs)};
    // The note in A showing A/pics/sub/y.png contributes A, A/pics and A/pics/sub; the root note
    // contributes the root. The target folder B is not among them.
    const std::unordered_set<FolderPath> expected = {folder(u"A"_qs), folder(u"A/pics"_qs), folder(u"A/pics/sub"_qs),
                                                     FolderPath::root()};
    EXPECT_EQ(ImageRelocation::foldersToRead(survey), expected);
    EXPECT_TRUE(ImageRelocation::foldersToRead(ImageSurvey()).empty());
}

TEST(ImageRelocation, CollisionsRefuseTakenAndDoubleClaimedTargets)
{
    const ImageTransfer x = transfer(u"A/x.png"_qs, u"B/x.png"_qs);
    // Has the same target as x but another source, which is what makes two pictures claim one
    // place.
    const ImageTransfer otherX = transfer(u"C/x.png"_qs, u"B/x.png"_qs);
    const ImageTransfer y = transfer(u"A/y.png"_qs, u"B/y.png"_qs);
    ImageSurvey survey;
    for (const ImageTransfer& t : {x, otherX, y})
        survey.transfers[t] = {note(u"n.md"_qs)};
    using Arrivals = std::unordered_map<ImageTransfer, ImageArrival>;
    struct Case {
        const char* name;
        Arrivals arrivals;
        bool passes;
    };
    // A transfer without a known arrival is no reason to refuse. Two free arrivals at B/x.png
    // collide, but the same pair passes once x is `same` or `sourceMissing`, since x then has
    // nothing to write there.
    const Case cases[] = {
        {"nothing known", {}, true},
        {"all free, distinct targets", {{x, ImageArrival::free}, {y, ImageArrival::free}}, true},
        {"a target holds something else", {{x, ImageArrival::free}, {y, ImageArrival::taken}}, false},
        {"two pictures, one target", {{x, ImageArrival::free}, {otherX, ImageArrival::free}}, false},
        {"identical bytes already there", {{x, ImageArrival::same}, {otherX, ImageArrival::free}}, true},
        {"source gone", {{x, ImageArrival::sourceMissing}, {otherX, ImageArrival::free}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ImageRelocation::checkCollisions(c.arrivals, survey);
        EXPECT_EQ(result.hasValue(), c.passes);
        // The error is read only for a refusal, as a passing result holds none.
        if (!c.passes) {
            EXPECT_EQ(result.error(), WriteFailure::nameTaken);
        }
    }
}

TEST(ImageRelocation, PicturesStillUsedByNotesThatStay)
{
    // Three pictures are about to leave: two below A, at different depths, and one in D that no
    // staying note here can reach.
    ImageSurvey survey;
    survey.transfers[transfer(u"A/Attachments/x.png"_qs, u"B/Attachments/x.png"_qs)] = {note(u"A/m.md"_qs)};
    survey.transfers[transfer(u"A/Sub/z.png"_qs, u"B/Sub/z.png"_qs)] = {note(u"A/m.md"_qs)};
    survey.transfers[transfer(u"D/w.png"_qs, u"B/w.png"_qs)] = {note(u"D/m.md"_qs)};
    struct Case {
        const char* name;
        std::unordered_map<NotePath, NoteRead> staying;
        std::vector<QString> used;
    };
    // An unreadable note might show anything in its folder or below, so those pictures count as
    // used. From A that covers Attachments/x.png and Sub/z.png, but from A/Sub only z.png; D/w.png
    // is outside both.
    const Case cases[] = {
        {"none stay", {}, {}},
        {"a note shows one", {{note(u"A/s.md"_qs), NoteRead::text(showsX)}}, {u"A/Attachments/x.png"_qs}},
        {"a note shows none of them", {{note(u"A/s.md"_qs), NoteRead::text(u"![](other.png)"_qs)}}, {}},
        {"unreadable keeps all below it", {{note(u"A/s.md"_qs), NoteRead::unreadable()}},
         {u"A/Attachments/x.png"_qs, u"A/Sub/z.png"_qs}},
        {"unreadable deeper keeps less", {{note(u"A/Sub/s.md"_qs), NoteRead::unreadable()}}, {u"A/Sub/z.png"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(ImageRelocation::stillUsed(c.staying, survey)), c.used);
    }
}

TEST(ImageRelocation, PlanMovesOncePerPictureAndCopiesTheRest)
{
    const NotePath toB = note(u"A/one.md"_qs);
    const NotePath toC = note(u"A/two.md"_qs);
    const ImageTransfer xB = transfer(u"A/Attachments/x.png"_qs, u"B/Attachments/x.png"_qs);
    const ImageTransfer xC = transfer(u"A/Attachments/x.png"_qs, u"C/Attachments/x.png"_qs);
    const ImageTransfer yB = transfer(u"A/y.png"_qs, u"B/y.png"_qs);

    // The base case: x.png is wanted in both B and C by different notes, y.png in B alone. The
    // other carriages are copies of it with one circumstance changed.
    ImageCarriage shared;
    shared.survey.transfers = {{xB, {toB}}, {xC, {toC}}, {yB, {toB}}};
    shared.arrivals = {{xB, ImageArrival::free}, {xC, ImageArrival::free}, {yB, ImageArrival::free}};

    ImageCarriage stillShown = shared;
    // This note remains in A and shows x.png, so the source has to survive.
    stillShown.staying = {{note(u"A/stays.md"_qs), NoteRead::text(showsX)}};

    ImageCarriage alreadyThere = shared;
    alreadyThere.arrivals[xB] = ImageArrival::same;

    // three.md travels later, inside a moving folder, to where one.md takes the picture.
    const NotePath later = note(u"A/three.md"_qs);
    ImageCarriage inFolder = shared;
    inFolder.survey.transfers.erase(xC);
    // Both notes now need the same transfer, one already moved and one still to come.
    inFolder.survey.transfers[xB] = {toB, later};
    inFolder.later = {later};
    ImageCarriage laterElsewhere = shared;  // two.md travels later, to C
    laterElsewhere.later = {toC};

    struct Case {
        const char* name;
        const ImageCarriage* carriage;
        // The notes that have really moved when the plan is made, which can be fewer than the
        // survey's users.
        Users moved;
        bool interrupted;
        ImagePlan plan;
    };
    // A plan lists copies first, then moves. With both notes moved, x.png moves to B and is copied
    // to C, so the source goes just once. If two.md has not moved, x.png is copied to B and stays
    // in A for it, and the transfer to C is dropped. A later user bound for the same place does
    // not prevent the move, because the picture will be waiting there; one bound elsewhere, or cut
    // off by an interruption, does.
    const Case cases[] = {
        {"first target in path order gets the move", &shared, {toB, toC}, false, {{xC}, {xB, yB}}},
        {"a staying note still shows it", &stillShown, {toB, toC}, false, {{xB, xC}, {yB}}},
        {"identical bytes at a target", &alreadyThere, {toB, toC}, false, {{}, {xC, yB}}},
        {"a user that did not move", &shared, {toB}, false, {{xB}, {yB}}},
        {"a user that travels later to the same place", &inFolder, {toB}, false, {{}, {xB, yB}}},
        {"a user that travels later elsewhere", &laterElsewhere, {toB}, false, {{xB}, {yB}}},
        {"interrupted: later users count as staying", &inFolder, {toB}, true, {{xB}, {yB}}},
        {"interrupted before any note moved", &shared, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageRelocation::plan(*c.carriage, c.moved, c.interrupted), c.plan);
    }
}

TEST(ImagePlan, TargetFoldersOncePerFolderInPathOrder)
{
    // The folders are spread over copies and moves, with C/Attachments met first and both folders
    // met twice. The result still has two entries with B ahead, so it is neither in order of
    // appearance nor taken from one list alone.
    const ImagePlan plan{{transfer(u"A/x.png"_qs, u"C/Attachments/x.png"_qs), transfer(u"A/y.png"_qs, u"B/y.png"_qs)},
                         {transfer(u"A/z.png"_qs, u"B/y2.png"_qs), transfer(u"A/w.png"_qs, u"C/Attachments/w.png"_qs)}};
    EXPECT_FALSE(plan.isEmpty());
    EXPECT_EQ(plan.targetFolders(), (std::vector<FolderPath>{folder(u"B"_qs), folder(u"C/Attachments"_qs)}));
    EXPECT_TRUE(ImagePlan().isEmpty());
    EXPECT_TRUE(ImagePlan().targetFolders().empty());
}
