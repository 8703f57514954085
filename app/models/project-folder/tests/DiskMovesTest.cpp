/*
 * Checks on real files how DiskMoves moves notes, folders and pictures and lets links follow. A
 * test writes a small project, builds a relocation, runs it, and compares the files, the events
 * sent and the logged summary with what is expected. Faults hooked into the rooted folder stand
 * for refused steps and for other programs writing at a bad moment. The second group starts from a
 * RelocationIntent instead, with the disk laid out as a stopped program would leave it, and lets
 * finish() do the rest.
 */
#include "app/models/project-folder/DiskMoves.h"
#include "app/models/project-folder/tests/DiskMovesFixture.h"

#include "core/markdown/WikiTargets.h"
#include "core/project-model/NoteFile.h"

#include <QFile>
#include <QProcess>

#include <cerrno>

namespace pennwick {
namespace diskMovesTest {

using namespace testpaths;

using DiskMovesTest = testing::DiskMovesFixture;

// Names are compared without regard to letter case, and all moves are checked before the first is
// made. Otherwise a refusal halfway would leave the project partly moved.
TEST_F(DiskMovesTest, ANameTakenInAnyLetterCaseMovesNothing)
{
    write(u"Work/Plan.md"_qs, "plan");
    write(u"Work/Notes.md"_qs, "notes");
    write(u"Archive/PLAN.md"_qs, "old plan");
    struct Case {
        const char* what;
        Relocation relocation;
    };
    // In the third case Notes.md could move by itself, but Archive/PLAN.md stands in the way of
    // Archive/Plan.md, so neither note may move. In the fourth a folder meets a file's name, which
    // counts as taken too.
    const std::vector<Case> cases = {
        {"renamed onto another note's name", renaming({{u"Work/Plan.md"_qs, u"Work/notes.md"_qs}})},
        {"moved where the name is taken", renaming({{u"Work/Plan.md"_qs, u"Archive/Plan.md"_qs}})},
        {"two moves, the second refused", renaming({{u"Work/Notes.md"_qs, u"Archive/Notes.md"_qs},
                                                    {u"Work/Plan.md"_qs, u"Archive/Plan.md"_qs}})},
        {"a folder onto a file's name", Relocation::folder(folder(u"Work"_qs), folder(u"Archive/plan.md"_qs))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto done = relocate(c.relocation, std::nullopt);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error(), WriteFailure::nameTaken);
        EXPECT_EQ(contents(u"Work/Plan.md"_qs), "plan");
        EXPECT_EQ(contents(u"Work/Notes.md"_qs), "notes");
        EXPECT_EQ(contents(u"Archive/PLAN.md"_qs), "old plan");
        // This file would be there if the first of the two moves had run before the second was
        // checked.
        EXPECT_FALSE(exists(u"Archive/Notes.md"_qs));
    }
    // Looked at once after the loop, so it covers the four refusals together and must come before
    // the move below that succeeds.
    EXPECT_TRUE(events.empty());

    // Its own name in another letter case is no collision.
    ASSERT_TRUE(relocate(renaming({{u"Work/Plan.md"_qs, u"Work/plan.md"_qs}}), std::nullopt));
    EXPECT_EQ(contents(u"Work/plan.md"_qs), "plan");
    EXPECT_EQ(described(), (QStringList{u"noteGone Work/Plan.md"_qs, u"noteRead Work/plan.md"_qs}));
}

// What moved before a failure is not taken back. The links must therefore follow the notes that
// did move, and those alone, even though the caller gets an error.
TEST_F(DiskMovesTest, AFailedMoveKeepsWhatMovedBeforeItAndRewritesLinksToIt)
{
    for (const char* name : {"A.md", "B.md", "C.md"})
        write(QString::fromUtf8(name), "text");
    write(u"Index.md"_qs, "[a](A.md) [b](B.md) [c](C.md)\n");
    QDir().mkpath(at(u"Dest"_qs));
    // The hook is asked before a step and answers with an error number, or 0 to let the step go
    // on. Here it refuses the move whose source is B.md.
    rooted->setFaults([](FileStep step, const RootedPath& path) {
        return step == FileStep::move && path.description() == u"B.md" ? EACCES : 0;
    });
    const Relocation relocation =
        renaming({{u"A.md"_qs, u"Dest/A.md"_qs}, {u"B.md"_qs, u"Dest/B.md"_qs}, {u"C.md"_qs, u"Dest/C.md"_qs}});
    // The moves are handed over in an unordered map, yet the outcome below needs A to be tried
    // before B, and C after it. It rests on DiskMoves putting them in an order of its own.
    const auto done =
        relocate(relocation, rewriting(relocation, {u"A.md"_qs, u"B.md"_qs, u"C.md"_qs, u"Index.md"_qs}));
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), WriteFailure::notPermitted);
    EXPECT_TRUE(exists(u"Dest/A.md"_qs));
    EXPECT_TRUE(exists(u"B.md"_qs));
    EXPECT_TRUE(exists(u"C.md"_qs));
    // The rewriting was built for three moves, but just the link to A changes, as B and C are
    // still where their links point.
    EXPECT_EQ(contents(u"Index.md"_qs), "[a](Dest/A.md) [b](B.md) [c](C.md)\n");
    EXPECT_EQ(described(),
              (QStringList{u"noteGone A.md"_qs, u"noteRead Dest/A.md"_qs, u"noteRead Index.md"_qs}));
    // The move and the rewriting of Index.md reach listeners in one notice, so they do not see the
    // note gone with links still pointing at its old place.
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(linkLines().empty());  // no summary on the failure path
}

TEST_F(DiskMovesTest, LinksInOtherNotesAndInsideTheMovedNoteFollowTheMove)
{
    write(u"Notes/Plan.md"_qs, "See [index](../Index.md) and [[Other]].\n");
    write(u"Notes/Other.md"_qs, "Back to [the plan](Plan.md).\n");
    write(u"Index.md"_qs, "- [[Plan]]\n- [plan](Notes/Plan.md)\n");
    write(u"Plain.md"_qs, "No links here.\n");
    QDir().mkpath(at(u"Archive/2024"_qs));
    const Relocation relocation = renaming({{u"Notes/Plan.md"_qs, u"Archive/2024/Roadmap.md"_qs}});
    const QStringList notes = {u"Notes/Plan.md"_qs, u"Notes/Other.md"_qs, u"Index.md"_qs, u"Plain.md"_qs};
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, notes)));

    // From Notes the index is one folder up, from Archive/2024 two, so "../" becomes "../../".
    // [[Other]] goes by name and needs no change.
    EXPECT_EQ(contents(u"Archive/2024/Roadmap.md"_qs), "See [index](../../Index.md) and [[Other]].\n");
    EXPECT_EQ(contents(u"Notes/Other.md"_qs), "Back to [the plan](../Archive/2024/Roadmap.md).\n");
    EXPECT_EQ(contents(u"Index.md"_qs), "- [[Roadmap]]\n- [plan](Archive/2024/Roadmap.md)\n");
    EXPECT_EQ(contents(u"Plain.md"_qs), "No links here.\n");
    // Without an index the four notes are all read. Three change: the moved note for its own
    // relative link, Other.md and Index.md for their links to it. Plain.md has nothing to change.
    EXPECT_EQ(linkLines(), (std::vector<QString>{u"links: read, 4 candidates, 3 changed"_qs}));
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(sent(LibraryEvent::Kind::noteRead, [](const LibraryEvent& e) { return e.entry().path == note(u"Index.md"_qs); }));
}

// With an index, the notes it names take the place of reading the whole project. The search is
// asked for the moved note's name and for the picture that goes along.
TEST_F(DiskMovesTest, AnIndexNarrowsTheNotesReadAndIsAskedForThePicturesToo)
{
    write(u"Notes/Trip.md"_qs, "![map](Attachments/MAP-1.png)\n");
    write(u"Notes/Attachments/MAP-1.png"_qs, "png");
    write(u"Notes/Index.md"_qs, "[[Trip]]\n");
    write(u"Notes/Unnamed.md"_qs, "[[Trip]]\n");  // the index does not name it
    QDir().mkpath(at(u"Away"_qs));
    QStringList asked;
    // Stands in for the index: it keeps the terms it was asked for and names Index.md alone,
    // though Unnamed.md holds the same link.
    const LinkSearch search = [&](const QStringList& terms) {
        asked = terms;
        return std::optional(LinkRewriting::NoteSet{note(u"Notes/Index.md"_qs)});
    };
    const Relocation relocation = renaming({{u"Notes/Trip.md"_qs, u"Away/Trip.md"_qs}});
    ASSERT_TRUE(relocate(relocation,
                         rewriting(relocation, {u"Notes/Trip.md"_qs, u"Notes/Index.md"_qs, u"Notes/Unnamed.md"_qs}),
                         search));
    // No pictures were passed to rewriting(), so the first term comes from what the move finds out
    // about the note's picture. MAP-1.png is asked for as "MAP".
    EXPECT_EQ(asked, (QStringList{u"MAP"_qs, u"Trip"_qs}));
    EXPECT_EQ(contents(u"Notes/Index.md"_qs), "[[Trip]]\n");  // still resolves by name
    // Two candidates instead of the three known notes show that the index was used. Nothing
    // changes: [[Trip]] still resolves by name, and the picture link is relative to a note whose
    // Attachments moved with it.
    EXPECT_EQ(linkLines(), (std::vector<QString>{u"links: index, 2 candidates, 0 changed"_qs}));
}

// Another program saves a note while its links are rewritten: the rewrite starts again from
// what that program wrote; a program that never stops writing it leaves it to the user.
TEST_F(DiskMovesTest, ANoteChangedByAnotherProgramMeanwhileIsRewrittenFromWhatItWrote)
{
    struct Case {
        const char* what;
        int writes;  // how many of the rewrites of Index.md another program overtakes
        QByteArray index;
        std::vector<NotePath> left;
        std::vector<QString> lines;
    };
    // In the first case the first rewrite is overtaken and the second starts from "and more 1" and
    // succeeds, so Index.md and Other.md are the 2 changed. In the second case each attempt is
    // overtaken; the text ends at "and more 3", which means three attempts before the note is
    // given up, and Other.md is the 1 changed.
    const std::vector<Case> cases = {
        {"once", 1, "[plan](Roadmap.md) and more 1\n", {}, {u"links: read, 3 candidates, 2 changed"_qs}},
        {"every time",
         1000,
         "[plan](Plan.md) and more 3\n",
         {note(u"Index.md"_qs)},
                  // What the first case read of the notes names them now, each changed too lately to be judged.
         {u"link rewrite failed: PlatformError(app.corvalo.pennwick.file-error, 512: fileWriteUnknown)"_qs, u"links: index, 3 candidates, 1 changed"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log runs on from one case to the next, so the lines already there are counted and
        // skipped below.
        const std::size_t logged = linkLines().size();
        write(u"Plan.md"_qs, "plan");
        write(u"Index.md"_qs, "[plan](Plan.md)\n");
        write(u"Other.md"_qs, "[plan](Plan.md)\n");
        // Just before a rewrite of Index.md takes its place, another program saves it.
        int overtaken = 0;
        rooted->setFaults([&](FileStep step, const RootedPath& path) {
            // The replace step is where the rewritten text would take the note's place, the last
            // moment at which a foreign save can still be noticed. The count stops the
            // interference after `writes` times.
            if (step == FileStep::replace && path.description() == u"Index.md" && overtaken < c.writes) {
                ++overtaken;
                const QString text = u"[plan](Plan.md) and more %1\n"_qs.arg(overtaken);
                // A real second process does the saving. Text and path go in as $1 and $2, with
                // "sh" as $0, so the shell does not interpret the brackets and spaces in them.
                EXPECT_EQ(QProcess::execute(u"/bin/sh"_qs, {u"-c"_qs, u"printf '%s' \"$1\" > \"$2\""_qs, u"sh"_qs, text,
                                                            at(u"Index.md"_qs)}),
                          0);
            }
            return 0;
        });
        const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
        // Made here and not through the fixture's relocate(), because linksLeft() is asked of it
        // afterwards.
        DiskMoves moves(*disk, {});
        const auto noteMoves = relocation.noteMoves();
        // The move counts as done even when a note's links could not be rewritten; linksLeft() is
        // where the caller learns of that note.
        ASSERT_TRUE(moves.relocate(itemMoves(relocation), {noteMoves.begin(), noteMoves.end()},
                                   rewriting(relocation, {u"Plan.md"_qs, u"Index.md"_qs, u"Other.md"_qs})));
        // The hook refers to variables of this round of the loop, so it must be taken off before
        // they go.
        rooted->setFaults({});
        EXPECT_EQ(contents(u"Index.md"_qs), c.index);
        EXPECT_EQ(contents(u"Other.md"_qs), "[plan](Roadmap.md)\n");
        EXPECT_EQ(moves.linksLeft(), c.left);
        const std::vector<QString> lines = linkLines();
        EXPECT_EQ(std::vector<QString>(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end()), c.lines);
        // Rewrites that were given up must leave no hidden file of theirs in the project's root.
        const QStringList leftovers = QDir(root).entryList({u".*"_qs}, QDir::Hidden | QDir::Files);
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
        // The next case renames Plan.md to this name again and would be refused if it were still
        // taken.
        QFile::remove(at(u"Roadmap.md"_qs));
    }
}

// Two notes have links that ought to follow, but writing them would do harm: one is a symbolic
// link to a file outside the project, the other is not valid UTF-8.
TEST_F(DiskMovesTest, NotesThatCannotBeRewrittenSafelyAreLeftAlone)
{
    write(u"Plan.md"_qs, "plan");
    writeFile(outside + u"/Elsewhere.md"_qs, "[plan](Plan.md)\n");
    link(outside + u"/Elsewhere.md"_qs, u"Linked.md"_qs);
    // A lone \xe9 is Latin-1 and no valid UTF-8. Reading the note as text and writing it back
    // would lose that byte, so the whole note is left as it is.
    write(u"Latin1.md"_qs, "[plan](Plan.md) caf\xe9\n");
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, {u"Plan.md"_qs, u"Linked.md"_qs, u"Latin1.md"_qs})));
    QFile elsewhere(outside + u"/Elsewhere.md"_qs);
    ASSERT_TRUE(elsewhere.open(QIODevice::ReadOnly));
    EXPECT_EQ(elsewhere.readAll(), "[plan](Plan.md)\n");
    // Replacing the note by a new file would have turned the link into a plain file, even with the
    // file outside untouched.
    EXPECT_TRUE(QFileInfo(at(u"Linked.md"_qs)).isSymLink());
    EXPECT_EQ(contents(u"Latin1.md"_qs), "[plan](Plan.md) caf\xe9\n");
    // Both notes are still counted as candidates; they are left out when it comes to changing
    // them.
    EXPECT_EQ(linkLines(), (std::vector<QString>{u"links: read, 3 candidates, 0 changed"_qs}));
}

// A picture shown by the moved note alone moves with it, while one that another note beside it
// still shows is copied.
TEST_F(DiskMovesTest, PicturesFollowTheirNoteAndStayForNotesThatStillShowThem)
{
    write(u"Trip/Lisbon.md"_qs, "![tram](Attachments/TRAM.png) ![map](Attachments/MAP.png)\n");
    write(u"Trip/Porto.md"_qs, "Same map: ![map](Attachments/MAP.png)\n");
    write(u"Trip/Attachments/TRAM.png"_qs, "tram");
    write(u"Trip/Attachments/MAP.png"_qs, "map");
    QDir().mkpath(at(u"Done"_qs));
    const Relocation relocation = renaming({{u"Trip/Lisbon.md"_qs, u"Done/Lisbon.md"_qs}});
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, {u"Trip/Lisbon.md"_qs, u"Trip/Porto.md"_qs},
                                               {u"Trip/Attachments/TRAM.png"_qs, u"Trip/Attachments/MAP.png"_qs})));
    EXPECT_EQ(contents(u"Done/Attachments/TRAM.png"_qs), "tram");
    EXPECT_FALSE(exists(u"Trip/Attachments/TRAM.png"_qs));
    EXPECT_EQ(contents(u"Done/Attachments/MAP.png"_qs), "map");  // copied: Porto still shows it
    EXPECT_EQ(contents(u"Trip/Attachments/MAP.png"_qs), "map");
    // Neither note's text changes: the links are relative to the note, and each note has an
    // Attachments folder with the picture beside it.
    EXPECT_EQ(contents(u"Done/Lisbon.md"_qs), "![tram](Attachments/TRAM.png) ![map](Attachments/MAP.png)\n");
    EXPECT_EQ(contents(u"Trip/Porto.md"_qs), "Same map: ![map](Attachments/MAP.png)\n");
    // TRAM.png is announced as gone from its old place, and the new Attachments folder as read, so
    // listeners learn of both ends.
    EXPECT_TRUE(sent(LibraryEvent::Kind::imageGone,
                     [](const LibraryEvent& e) { return e.image() == image(u"Trip/Attachments/TRAM.png"_qs); }));
    EXPECT_TRUE(sent(LibraryEvent::Kind::folderRead,
                     [](const LibraryEvent& e) { return e.folder() == folder(u"Done/Attachments"_qs); }));
}

// Day.md is passed as a note to skip, so its link will go on pointing into Trip. Moving the
// picture would break that link, hence the copy, with the source left in place.
TEST_F(DiskMovesTest, APictureShownByANoteWhoseLinksCannotFollowIsCopied)
{
    write(u"Trip/Lisbon.md"_qs, "![tram](Attachments/TRAM.png)\n");
    write(u"Trip/Attachments/TRAM.png"_qs, "tram");
    // Elsewhere, showing the picture through "../", with a save of its own on the way.
    write(u"Journal/Day.md"_qs, "![tram](../Trip/Attachments/TRAM.png)\n");
    write(u"Journal/Week.md"_qs, "![tram](../Trip/Attachments/TRAM.png)\n");
    QDir().mkpath(at(u"Done"_qs));
    const Relocation relocation = renaming({{u"Trip/Lisbon.md"_qs, u"Done/Lisbon.md"_qs}});
    const QStringList notes = {u"Trip/Lisbon.md"_qs, u"Journal/Day.md"_qs, u"Journal/Week.md"_qs};
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, notes, {u"Trip/Attachments/TRAM.png"_qs},
                                               {u"Journal/Day.md"_qs})));
    EXPECT_EQ(contents(u"Done/Attachments/TRAM.png"_qs), "tram");
    EXPECT_EQ(contents(u"Trip/Attachments/TRAM.png"_qs), "tram");
    EXPECT_EQ(contents(u"Journal/Day.md"_qs), "![tram](../Trip/Attachments/TRAM.png)\n");
}

// The counterpart of the test above: Day.md may be rewritten here, so the picture can really move
// and the link goes after it.
TEST_F(DiskMovesTest, AMovedPictureTakesTheLinksOfOtherNotesAlong)
{
    write(u"Trip/Lisbon.md"_qs, "![tram](Attachments/TRAM.png)\n");
    write(u"Trip/Attachments/TRAM.png"_qs, "tram");
    write(u"Journal/Day.md"_qs, "![tram](../Trip/Attachments/TRAM.png)\n");
    QDir().mkpath(at(u"Done"_qs));
    const Relocation relocation = renaming({{u"Trip/Lisbon.md"_qs, u"Done/Lisbon.md"_qs}});
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, {u"Trip/Lisbon.md"_qs, u"Journal/Day.md"_qs},
                                               {u"Trip/Attachments/TRAM.png"_qs})));
    EXPECT_FALSE(exists(u"Trip/Attachments/TRAM.png"_qs));
    // Journal lies beside both folders, so the link still climbs one level and just "Trip" becomes
    // "Done".
    EXPECT_EQ(contents(u"Journal/Day.md"_qs), "![tram](../Done/Attachments/TRAM.png)\n");
}

TEST_F(DiskMovesTest, MovedWithTheOpenNoteAPictureTakesTheLinksOfNotesLeftBehindAlong)
{
    // As the window moves them: the open note in a step of its own, the links rewritten
    // with the last step.
    struct Case {
        const char* what;
        QStringList unsaved;
        QByteArray index;   // the root note afterwards
        bool sourceStays;
    };
    // Both cases move the same two notes; they differ in whether Index.md may be rewritten. If it
    // may, x.png moves and the link goes to B. If not, x.png must also stay in A, where that link
    // still points.
    const std::vector<Case> cases = {
        {"the root note's link follows", {}, "![x](B/Attachments/x.png)\n", false},
        {"an unsaved root note keeps it there", {u"Index.md"_qs}, "![x](A/Attachments/x.png)\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, such as the notes and the picture already in B.
        empty();
        write(u"A/n.md"_qs, "![p](Attachments/x.png)\n");
        write(u"A/m.md"_qs, "![p](Attachments/x.png) [n](n.md)\n");
        write(u"A/Attachments/x.png"_qs, "x");
        write(u"Index.md"_qs, "![x](A/Attachments/x.png)\n");
        QDir().mkpath(at(u"B"_qs));
        const Relocation relocation = renaming({{u"A/n.md"_qs, u"B/n.md"_qs}, {u"A/m.md"_qs, u"B/m.md"_qs}});
        const LinkRewriting links = rewriting(relocation, {u"A/n.md"_qs, u"A/m.md"_qs, u"Index.md"_qs},
                                              {u"A/Attachments/x.png"_qs}, c.unsaved);
        // The open note n.md gets a step of its own and m.md comes in the other, which makes the
        // two steps expected here.
        const std::vector<RelocationStep> steps = RelocationStep::steps(relocation, note(u"A/n.md"_qs));
        ASSERT_EQ(steps.size(), 2u);
        const auto noteMoves = relocation.noteMoves();
        // Both steps get the complete list of note moves, so the first can already know that m.md
        // is to leave A as well. The links go with the last step, when i + 1 is 2 and both notes
        // lie in B.
        for (std::size_t i = 0; i < steps.size(); ++i)
            ASSERT_TRUE(DiskMoves(*disk, {}).relocate(steps[i].moves, {noteMoves.begin(), noteMoves.end()},
                                                      i + 1 == steps.size() ? std::optional(links) : std::nullopt));
        EXPECT_EQ(contents(u"B/Attachments/x.png"_qs), "x");
        EXPECT_EQ(contents(u"B/n.md"_qs), "![p](Attachments/x.png)\n");
        EXPECT_EQ(contents(u"B/m.md"_qs), "![p](Attachments/x.png) [n](n.md)\n");
        EXPECT_EQ(contents(u"Index.md"_qs), c.index);
        // The source is there afterwards just in the case where the unsaved Index.md still shows
        // it.
        EXPECT_EQ(exists(u"A/Attachments/x.png"_qs), c.sourceStays);
    }
}

// A different picture under the same name must not be overwritten, and the note must not arrive
// without its own. So the clash is found before the note moves.
TEST_F(DiskMovesTest, APictureWhoseNameIsTakenThereStopsTheMoveBeforeAnythingMoves)
{
    write(u"Trip/Lisbon.md"_qs, "![tram](Attachments/TRAM.png)\n");
    write(u"Trip/Attachments/TRAM.png"_qs, "tram");
    write(u"Done/Attachments/TRAM.png"_qs, "another picture");
    const Relocation relocation = renaming({{u"Trip/Lisbon.md"_qs, u"Done/Lisbon.md"_qs}});
    const auto done = relocate(relocation, std::nullopt);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), WriteFailure::nameTaken);
    EXPECT_TRUE(exists(u"Trip/Lisbon.md"_qs));
    EXPECT_EQ(contents(u"Done/Attachments/TRAM.png"_qs), "another picture");

    // The same bytes already there are no obstacle: nothing is copied or moved for it.
    write(u"Done/Attachments/TRAM.png"_qs, "tram");
    ASSERT_TRUE(relocate(relocation, std::nullopt));
    // The picture in Done already serves the moved note, so the source is neither moved nor
    // removed, and no event says that it has gone.
    EXPECT_TRUE(exists(u"Trip/Attachments/TRAM.png"_qs));
    EXPECT_FALSE(sent(LibraryEvent::Kind::imageGone));
}

// A folder moves in one piece, and listeners are told in an order they can build upon: the old
// folder gone as a whole, then each new folder before the ones inside it.
TEST_F(DiskMovesTest, AMovedFolderIsGoneThenReadShallowestFirst)
{
    write(u"Projects/Plan.md"_qs, "[[Notes]]");
    write(u"Projects/Sub/Notes.md"_qs, "notes");
    write(u"Projects/Sub/Deeper/Deep.md"_qs, "deep");
    write(u"Index.md"_qs, "[plan](Projects/Plan.md)\n");
    QDir().mkpath(at(u"Archive"_qs));
    const Relocation relocation = Relocation::folder(folder(u"Projects"_qs), folder(u"Archive/Projects"_qs));
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, {u"Projects/Plan.md"_qs, u"Projects/Sub/Notes.md"_qs,
                                                            u"Projects/Sub/Deeper/Deep.md"_qs, u"Index.md"_qs})));
    // Just the first four events are compared; the news of the rewritten Index.md is not part of
    // this order.
    EXPECT_EQ(described().mid(0, 4), (QStringList{u"folderGone Projects"_qs, u"folderRead Archive/Projects"_qs,
                                                  u"folderRead Archive/Projects/Sub"_qs,
                                                  u"folderRead Archive/Projects/Sub/Deeper"_qs}));
    EXPECT_EQ(contents(u"Index.md"_qs), "[plan](Archive/Projects/Plan.md)\n");
    EXPECT_EQ(contents(u"Archive/Projects/Sub/Deeper/Deep.md"_qs), "deep");
}

TEST_F(DiskMovesTest, ManyRewrittenNotesAreAnnouncedAFewAtATimeTheFirstWithTheMove)
{
    // Enough linking notes for two full notices and a rest of 22. The three ends expected below
    // hold as long as rewritesPerNotice is at least 22; with a smaller value the rest would need
    // more than one notice.
    constexpr int linking = 2 * DiskMoves::rewritesPerNotice + 22;
    QStringList notes{u"Plan.md"_qs};
    write(u"Plan.md"_qs, "plan");
    for (int n = 0; n < linking; ++n) {
        notes << QStringLiteral("Notes/Note %1.md").arg(n);
        write(notes.back(), "See [the plan](../Plan.md) and [[Plan]].\n");
    }
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, notes)));

    EXPECT_EQ(contents(u"Notes/Note 0.md"_qs), "See [the plan](../Roadmap.md) and [[Roadmap]].\n");
    EXPECT_EQ(contents(QStringLiteral("Notes/Note %1.md").arg(linking - 1)),
              "See [the plan](../Roadmap.md) and [[Roadmap]].\n");
    const QStringList sent = described();
    EXPECT_EQ(sent.mid(0, 2), (QStringList{u"noteGone Plan.md"_qs, u"noteRead Roadmap.md"_qs}));
    // The two events of the move itself and one for each rewritten note, so no note is announced
    // twice or left out.
    EXPECT_EQ(sent.size(), 2 + linking);
    const std::size_t per = DiskMoves::rewritesPerNotice;
    // Running totals of events at the end of each notice. The first holds the 2 events of the move
    // and a full share of rewrites, the second another full share, and the last the remaining 22.
    EXPECT_EQ(noticeEnds, (std::vector<std::size_t>{2 + per, 2 + 2 * per, std::size_t(2 + linking)}));
}

TEST_F(DiskMovesTest, ACancelledMoveStopsQuietlyWithoutRewritingLinks)
{
    write(u"Plan.md"_qs, "plan");
    write(u"Index.md"_qs, "[plan](Plan.md)\n");
    // Cancelled before the move begins, so not even the first step may run.
    cancel.cancel();
    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    // Being cancelled is no failure: the call succeeds although nothing moved, and a caller cannot
    // tell from the result alone that the note is at its new place.
    ASSERT_TRUE(relocate(relocation, rewriting(relocation, {u"Plan.md"_qs, u"Index.md"_qs})));
    EXPECT_TRUE(exists(u"Plan.md"_qs));
    EXPECT_EQ(contents(u"Index.md"_qs), "[plan](Plan.md)\n");
    // The summary is still logged, with no candidates, which shows that no note was taken up for
    // rewriting.
    EXPECT_EQ(linkLines(), (std::vector<QString>{u"links: read, 0 candidates, 0 changed"_qs}));
}

TEST_F(DiskMovesTest, RefusedMovesChangeNothingAndNeverLeaveTheProject)
{
    write(u"A/Plan.md"_qs, "plan");
    // A link inside the project that leads out of it; the third case below tries to move a note
    // through it.
    link(outside, u"Out"_qs);
    struct Case {
        const char* what;
        ProjectItem from;
        ProjectItem to;
        WriteFailure failure;
    };
    // Each kind of refusal has its own failure. A/B/A lies below A, so the folder would end up
    // inside itself; the trash is closed to plain moves; "Out" is a symbolic link; and ".." is no
    // name for a note.
    const std::vector<Case> cases = {
        {"a folder into itself", folderItem(u"A"_qs), folderItem(u"A/B/A"_qs), WriteFailure::intoItself},
        {"into the trash", noteItem(u"A/Plan.md"_qs), noteItem(u".trash/A/Plan.md"_qs), WriteFailure::notPermitted},
        {"through a link out of the project", noteItem(u"A/Plan.md"_qs), noteItem(u"Out/Plan.md"_qs),
         WriteFailure::linkNotFollowed},
        {"a climbing name", noteItem(u"A/Plan.md"_qs), ProjectItem::note(NotePath(folder(u"A"_qs), u".."_qs)),
         WriteFailure::invalidName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called without note moves or links, as these refusals concern the item move alone.
        const auto done = DiskMoves(*disk, {}).relocate({{c.from, c.to}}, {}, std::nullopt);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error(), c.failure);
        EXPECT_TRUE(exists(u"A/Plan.md"_qs));
    }
    // If the link had been followed, Plan.md would now lie in the folder outside.
    EXPECT_TRUE(QDir(outside).isEmpty());
}

}  // namespace diskMovesTest
}  // namespace pennwick

namespace pennwick {
namespace diskMovesFinishTest {

using namespace testpaths;

// Stands on the plain writing fixture, since these tests build their intent by hand and call
// finish(), not relocate().
class DiskMovesFinish : public testing::DiskWritingFixture {};

// What a relocation cut short left: the links follow what reached its new place, and
// nothing else; the record reads back as it was written.
TEST_F(DiskMovesFinish, ARelocationCutShortIsFinishedForWhatMoved)
{
    write(u"Roadmap.md"_qs, "plan");  // renamed from Plan.md before the stop
    write(u"Ideas.md"_qs, "ideas");   // Ideas.md was to become Thoughts.md, but never moved
    write(u"Done.md"_qs, "[p](Roadmap.md) [i](Ideas.md)\n");
    write(u"Left.md"_qs, "[p](Plan.md) [[Plan]] [i](Ideas.md) [[Ideas]]\n");
    // The fields in order: the relocation, the notes before the move, no pictures, the notes to
    // rewrite, and no carried pictures. `fromDisk` stays false, so the note list given here is the
    // one that counts.
    const RelocationIntent intent {
        Relocation::notes(
            {{note(u"Plan.md"_qs), note(u"Roadmap.md"_qs)}, {note(u"Ideas.md"_qs), note(u"Thoughts.md"_qs)}}),
        {note(u"Plan.md"_qs), note(u"Ideas.md"_qs), note(u"Done.md"_qs), note(u"Left.md"_qs)},
        {},
        {note(u"Done.md"_qs), note(u"Left.md"_qs)},
        {}};
    const auto read = RelocationIntent::decode(intent.encode());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->relocation, intent.relocation);
    EXPECT_EQ(read->candidates, intent.candidates);
    // An unknown format and text that is no JSON both give no record, so finish() is not run on a
    // guess.
    EXPECT_FALSE(RelocationIntent::decode("{\"format\": 99}"));
    EXPECT_FALSE(RelocationIntent::decode("not json"));

    DiskMoves moves(*disk, {});
    moves.finish(*read);
    // This note was rewritten before the stop; finishing again must not change it a second time.
    EXPECT_EQ(contents(u"Done.md"_qs), "[p](Roadmap.md) [i](Ideas.md)\n");
    // Roadmap.md is on disk, so both links to Plan follow it. Thoughts.md is not, so both links to
    // Ideas stay, although the relocation names that move as well.
    EXPECT_EQ(contents(u"Left.md"_qs), "[p](Roadmap.md) [[Roadmap]] [i](Ideas.md) [[Ideas]]\n");
    EXPECT_TRUE(moves.linksLeft().empty());
    EXPECT_TRUE(sent(LibraryEvent::Kind::noteRead,
                     [](const LibraryEvent& e) { return e.entry().path == note(u"Left.md"_qs); }));
}

// A record that keeps no paths of the project finishes from what lies on disk, with what
// the relocation moved taken back to where it was before.
TEST_F(DiskMovesFinish, ARecordWithoutThePathsIsFinishedFromTheDisk)
{
    struct Case {
        const char* what;
        std::vector<QString> onDisk;  // beside Notes.md and another Lisbon.md
        Relocation relocation;
        std::vector<ImageTransfer> carried;
        const char* rewritten;
    };
    const ImageFile tram(folder(u"Trip/Attachments"_qs), u"tram.png"_qs);
    // In the first case the whole folder moved, so map.png and tram.png follow it. In the second
    // just the note and the carried tram.png left Trip, so the link to map.png must still say
    // "Trip/map.png".
    const std::vector<Case> cases = {
        {"a folder moved", {u"Archive/Trip/Lisbon.md"_qs, u"Archive/Trip/map.png"_qs, u"Archive/Trip/Attachments/tram.png"_qs},
         Relocation::folder(folder(u"Trip"_qs), FolderPath({u"Archive"_qs, u"Trip"_qs})), {},
         "[l](Archive/Trip/Lisbon.md) [[Archive/Trip/Lisbon]] ![m](Archive/Trip/map.png) "
         "![t](Archive/Trip/Attachments/tram.png)\n"},
        {"a note moved with its picture", {u"Archive/Lisbon.md"_qs, u"Trip/map.png"_qs, u"Archive/Attachments/tram.png"_qs},
         Relocation::notes({{note(u"Trip/Lisbon.md"_qs), note(u"Archive/Lisbon.md"_qs)}}),
         {ImageTransfer {tram, ImageFile(folder(u"Archive/Attachments"_qs), u"tram.png"_qs)}},
         "[l](Archive/Lisbon.md) [[Archive/Lisbon]] ![m](Trip/map.png) ![t](Archive/Attachments/tram.png)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty();
        for (const QString& path : c.onDisk)
            write(path, "x");
        // With two notes called Lisbon the bare name would not tell which is meant, so the wiki
        // link has to keep a folder: [[Trip/Lisbon]] becomes [[Archive/Lisbon]] and not
        // [[Lisbon]].
        write(u"Other/Lisbon.md"_qs, "# Another Lisbon\n");
        write(u"Notes.md"_qs, "[l](Trip/Lisbon.md) [[Trip/Lisbon]] ![m](Trip/map.png) ![t](Trip/Attachments/tram.png)\n");
        // The lists of notes and pictures are empty and `fromDisk` is true, so finish() has to
        // gather them from the disk itself.
        const RelocationIntent intent {c.relocation, {}, {}, {note(u"Notes.md"_qs)}, c.carried, true};
        const QByteArray bytes = intent.encode();
        // Other/Lisbon.md is a note of the project that the relocation does not touch, so its path
        // must not turn up in the record.
        EXPECT_FALSE(bytes.contains("Other"));
        const auto read = RelocationIntent::decode(bytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->fromDisk);

        DiskMoves moves(*disk, {});
        moves.finish(*read);
        EXPECT_EQ(contents(u"Notes.md"_qs).toStdString(), c.rewritten);
        EXPECT_TRUE(moves.linksLeft().empty());
    }
}

// The record reads back as it was written, every path of the project included, and a
// record of the first form, written as JSON alone, is still finished; a record cut short
// or holding a path that climbs is none.
TEST_F(DiskMovesFinish, TheRecordReadsBackWholeInEitherForm)
{
    const NotePath deep(FolderPath({u"Bereich 1"_qs, u"Thema ノート"_qs}), u"Notiz – Über.md"_qs);
    // Paths that test the form: letters beyond ASCII, spaces, a picture in the root folder, and a
    // filename with a line break. That break comes after the JSON line, so the first break in the
    // record is still the one that ends the JSON.
    const RelocationIntent intent {
        Relocation::folder(folder(u"Bereich 1"_qs), FolderPath({u"Archiv"_qs, u"Bereich 1"_qs})),
        {note(u"Plan.md"_qs), deep, note(u"line\nbreak.md"_qs)},
        {ImageFile(FolderPath({u"Bilder"_qs}), u"Foto 1.png"_qs), ImageFile(FolderPath::root(), u"a.png"_qs)},
        {deep},
        {ImageTransfer {ImageFile(FolderPath::root(), u"a.png"_qs), ImageFile(folder(u"Archiv"_qs), u"a.png"_qs)}}};
    const QByteArray bytes = intent.encode();
    const auto read = RelocationIntent::decode(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->relocation, intent.relocation);
    EXPECT_EQ(read->notes, intent.notes);
    EXPECT_EQ(read->images, intent.images);
    EXPECT_EQ(read->candidates, intent.candidates);
    ASSERT_EQ(read->carried.size(), 1u);
    EXPECT_EQ(read->carried[0].to, intent.carried[0].to);
    // The record ends with "a.png" and its zero byte. Without the last three bytes "a.p" is left
    // with no zero byte after it, so the second picture counted is not found.
    EXPECT_FALSE(RelocationIntent::decode(bytes.chopped(3)));
    QByteArray climbing = bytes;
    // Plan.md stands among the zero-ended paths here. Its replacement splits into ".." and "x.md",
    // and the first part is refused.
    climbing.replace("Plan.md", "../x.md");
    EXPECT_FALSE(RelocationIntent::decode(climbing));

    // The first form has lists of paths where the second has counts, and no line break, so the
    // decoder parses the bytes whole.
    const QByteArray first = R"({"format":1,"noteMoves":[[{"folder":{"components":[]},"filename":"Plan.md"},)"
                             R"({"folder":{"components":[]},"filename":"Roadmap.md"}]],)"
                             R"("notes":[{"folder":{"components":[]},"filename":"Plan.md"},)"
                             R"({"folder":{"components":["A"]},"filename":"Left.md"}],"images":[],)"
                             R"("candidates":[{"folder":{"components":["A"]},"filename":"Left.md"}],"carried":[]})";
    const auto older = RelocationIntent::decode(first);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->relocation, Relocation::notes({{note(u"Plan.md"_qs), note(u"Roadmap.md"_qs)}}));
    EXPECT_EQ(older->notes, (std::vector<NotePath> {note(u"Plan.md"_qs), note(u"A/Left.md"_qs)}));
    EXPECT_EQ(older->candidates, std::vector<NotePath> {note(u"A/Left.md"_qs)});
}

}  // namespace diskMovesFinishTest
}  // namespace pennwick
