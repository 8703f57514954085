/*
 * Exercises trashing, putting back, deleting and emptying on real files, and checks the returned
 * items, the files left behind and the events sent. Each operation runs on a new DiskTrash over
 * the fixture's disk, so what links one step to the next is the files and the TrashedItem list
 * that trash() returned, which putBack() takes. Events pile up over a test, so a test clears them
 * when it wants to see one operation alone. Injected faults and links cover the ways an operation
 * stops early.
 */
#include "app/models/project-folder/DiskTrash.h"
#include "app/models/project-folder/tests/DiskWritingTestSupport.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace pennwick {
namespace diskTrashTest {

using namespace testpaths;

class DiskTrashTest : public testing::DiskWritingFixture {
protected:
    DiskTrash trash() { return DiskTrash(*disk); }
    // Searches from the newest event back. Without a trashRead event it also returns an empty
    // trash, so a test that expects emptiness has to check separately that the event was sent.
    TrashContents lastTrash() const
    {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind() == LibraryEvent::Kind::trashRead)
                return e->trashContents();
        return TrashContents::empty();
    }
};

TEST_F(DiskTrashTest, ATrashedNoteTakesAFreeNameThereAndComesBackToItsPlace)
{
    write(u"Ideas/Plan.md"_qs, "new plan");
    write(u".trash/Ideas/Plan.md"_qs, "old plan");
    const auto trashed = trash().trash({noteItem(u"Ideas/Plan.md"_qs)});
    ASSERT_TRUE(trashed);
    // Each entry pairs the place the note came from with the place it has now. Plan.md is taken in
    // the trash, so the note becomes "Plan 2.md" there.
    const std::vector<TrashedItem> expected = {{noteItem(u"Ideas/Plan.md"_qs), noteItem(u".trash/Ideas/Plan 2.md"_qs)}};
    EXPECT_EQ(*trashed, expected);
    EXPECT_EQ(contents(u".trash/Ideas/Plan 2.md"_qs), "new plan");
    EXPECT_EQ(contents(u".trash/Ideas/Plan.md"_qs), "old plan");
    EXPECT_EQ(described(), (QStringList{u"noteGone Ideas/Plan.md"_qs, u"trashRead"_qs}));
    EXPECT_EQ(lastTrash().notes.size(), 2u);

    events.clear();
    ASSERT_TRUE(trash().putBack(*trashed));
    // The name comes from the recorded original place, not from the trash: "Plan 2.md" returns as
    // "Plan.md".
    EXPECT_EQ(contents(u"Ideas/Plan.md"_qs), "new plan");
    EXPECT_EQ(described(), (QStringList{u"noteRead Ideas/Plan.md"_qs, u"trashRead"_qs}));
}

TEST_F(DiskTrashTest, PuttingBackMakesTheFoldersAgainAndGivesWayToATakenName)
{
    write(u"A/B/Plan.md"_qs, "trashed plan");
    const auto trashed = trash().trash({noteItem(u"A/B/Plan.md"_qs)});
    ASSERT_TRUE(trashed);
    // With A gone, putBack() has to make both A and A/B before the note can return.
    ASSERT_TRUE(QDir(at(u"A"_qs)).removeRecursively());
    ASSERT_TRUE(trash().putBack(*trashed));
    EXPECT_EQ(contents(u"A/B/Plan.md"_qs), "trashed plan");
    // The folders that held it in the trash went with it; the trash stays.
    EXPECT_FALSE(exists(u".trash/A"_qs));
    EXPECT_TRUE(exists(u".trash"_qs));

    const auto again = trash().trash({noteItem(u"A/B/Plan.md"_qs)});
    ASSERT_TRUE(again);
    // The name differs from Plan.md only in case and still counts as taken, so the returning note
    // becomes "Plan 2.md" and the newer file keeps its text.
    write(u"A/B/PLAN.md"_qs, "a newer one");
    ASSERT_TRUE(trash().putBack(*again));
    EXPECT_EQ(contents(u"A/B/Plan 2.md"_qs), "trashed plan");
    EXPECT_EQ(contents(u"A/B/PLAN.md"_qs), "a newer one");
}

// Folders emptied in the trash are removed from the inside outwards, after deleteNow() as well as
// after putBack(), and the climb ends at the first folder that still has an entry.
TEST_F(DiskTrashTest, EmptiedTrashFoldersGoUpToOneThatStillHoldsSomething)
{
    write(u"A/B/One.md"_qs, "one");
    write(u"A/B/Two.md"_qs, "two");
    const auto trashed = trash().trash({noteItem(u"A/B/One.md"_qs), noteItem(u"A/B/Two.md"_qs)});
    ASSERT_TRUE(trashed);
    write(u".trash/A/B/.hidden"_qs, "kept");
    // One.md is deleted while Two.md still lies beside it; putting Two.md back then leaves only
    // the hidden file in .trash/A/B.
    ASSERT_TRUE(trash().deleteNow({(*trashed)[0].location}));
    ASSERT_TRUE(trash().putBack({(*trashed)[1]}));
    EXPECT_TRUE(exists(u".trash/A/B/.hidden"_qs));  // a hidden file keeps both folders

    // Removing the file directly leaves .trash/A/B empty but in place. Deleting Three.md then
    // clears B and A, while .trash itself remains.
    ASSERT_TRUE(QFile::remove(at(u".trash/A/B/.hidden"_qs)));
    write(u"A/B/Three.md"_qs, "three");
    const auto third = trash().trash({noteItem(u"A/B/Three.md"_qs)});
    ASSERT_TRUE(third);
    ASSERT_TRUE(trash().deleteNow({(*third)[0].location}));
    EXPECT_FALSE(exists(u".trash/A"_qs));
    EXPECT_TRUE(exists(u".trash"_qs));
}

TEST_F(DiskTrashTest, ATrashReachedThroughALinkIsRefusedEverywhere)
{
    write(u"Plan.md"_qs, "plan");
    writeFile(outside + u"/Plan.md"_qs, "outside");
    // The trash is now a link to a folder outside the project that holds a Plan.md of its own, so
    // following it would touch that file.
    link(outside, u".trash"_qs);
    const auto trashed = trash().trash({noteItem(u"Plan.md"_qs)});
    ASSERT_FALSE(trashed);
    EXPECT_EQ(trashed.error(), WriteFailure::notPermitted);
    const TrashedItem entry{noteItem(u"Plan.md"_qs), noteItem(u".trash/Plan.md"_qs)};
    // All three calls run while the list is built, so the checks below see the state after the
    // last of them.
    const std::vector<Expected<void, WriteFailure>> refused = {
        trash().putBack({entry}), trash().deleteNow({entry.location}), trash().emptyTrash()};
    for (const auto& r : refused) {
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), WriteFailure::notPermitted);
    }
    EXPECT_TRUE(events.empty());
    // Reading does not follow the link either: the Plan.md outside is not listed as trash.
    EXPECT_EQ(reader->readTrash(cancel), TrashContents::empty());
    EXPECT_EQ(contents(u"Plan.md"_qs), "plan");
    EXPECT_TRUE(QFileInfo::exists(outside + u"/Plan.md"_qs));
}

// A name of 255 bytes taken in the Trash leaves no room for " 2": the failure says the
// name is too long, not that it breaks the naming rules.
TEST_F(DiskTrashTest, ANameTooLongForAFreeVariantInTheTrashSaysSo)
{
    // Each n is one byte, so 252 + 3 = 255, and adding " 2" would need 257.
    const QString longName = QString(252, u'n') + u".md"_qs;  // 255 bytes
    write(longName, "plan");
    write(u".trash/"_qs + longName, "trashed before");
    const auto trashed = trash().trash({noteItem(longName)});
    ASSERT_FALSE(trashed);
    EXPECT_EQ(trashed.error(), WriteFailure::nameTooLong);
    EXPECT_EQ(contents(longName), "plan");
    EXPECT_EQ(contents(u".trash/"_qs + longName), "trashed before");
}

TEST_F(DiskTrashTest, PuttingBackNeverWritesThroughALinkOnTheWay)
{
    write(u"Ideas/Plan.md"_qs, "plan");
    const auto trashed = trash().trash({noteItem(u"Ideas/Plan.md"_qs)});
    ASSERT_TRUE(trashed);
    // Meanwhile the former folder became a link out of the project.
    ASSERT_TRUE(QDir(at(u"Ideas"_qs)).removeRecursively());
    link(outside, u"Ideas"_qs);
    events.clear();
    const auto back = trash().putBack(*trashed);
    ASSERT_FALSE(back);
    // A link on the way to the destination gives linkNotFollowed, while a link inside the trash,
    // tested further down, gives notPermitted.
    EXPECT_EQ(back.error(), WriteFailure::linkNotFollowed);
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_EQ(contents(u".trash/Ideas/Plan.md"_qs), "plan");
    // The failed attempt still reports the trash, but no noteRead, because the note never came
    // back.
    EXPECT_EQ(described(), (QStringList{u"trashRead"_qs}));

    // A link inside the trash is no way in either.
    ASSERT_TRUE(QDir(at(u".trash/Ideas"_qs)).removeRecursively());
    link(outside, u".trash/Ideas"_qs);
    const auto inside = trash().putBack(*trashed);
    ASSERT_FALSE(inside);
    EXPECT_EQ(inside.error(), WriteFailure::notPermitted);
}

TEST_F(DiskTrashTest, DeletingFollowsNoLink)
{
    writeFile(outside + u"/Keep.md"_qs, "keep");
    write(u".trash/Old/Note.md"_qs, "old");
    link(outside, u".trash/Old/Link"_qs);
    // The link goes as an entry of the folder; what it points to stays.
    ASSERT_TRUE(trash().deleteNow({folderItem(u".trash/Old"_qs)}));
    EXPECT_FALSE(exists(u".trash/Old"_qs));
    EXPECT_TRUE(QFileInfo::exists(outside + u"/Keep.md"_qs));

    write(u".trash/Other.md"_qs, "other");
    link(outside, u".trash/Gone"_qs);
    ASSERT_TRUE(trash().emptyTrash());
    EXPECT_TRUE(QDir(at(u".trash"_qs)).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside + u"/Keep.md"_qs));
}

TEST_F(DiskTrashTest, DeletingCrossesNoMount)
{
    write(u".trash/Old/Note.md"_qs, "old");
    ASSERT_TRUE(QDir().mkpath(at(u".trash/Old/mnt"_qs)));
    // Mounting usually needs privileges, so the test is skipped where the system refuses it.
    if (::mount("tmpfs", at(u".trash/Old/mnt"_qs).toUtf8().constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    // Written after the mount so that the file lies in the mounted file system and not in the
    // folder beneath it.
    write(u".trash/Old/mnt/Kept.md"_qs, "kept");
    const auto deleted = trash().deleteNow({folderItem(u".trash/Old"_qs)});
    // EXPECT rather than ASSERT, so that a failed check still reaches the unmount at the end.
    EXPECT_FALSE(deleted);
    EXPECT_EQ(contents(u".trash/Old/mnt/Kept.md"_qs), "kept");
    EXPECT_EQ(described(), (QStringList{u"trashRead"_qs}));
    ::umount(at(u".trash/Old/mnt"_qs).toUtf8().constData());
}

TEST_F(DiskTrashTest, AFolderDeletedWithANoteInsideItIsOneDeletion)
{
    write(u".trash/Old/Note.md"_qs, "old");
    // The note comes before the folder that contains it. Deleting both in turn would leave one of
    // them missing at its turn, yet the call has to succeed.
    ASSERT_TRUE(trash().deleteNow({noteItem(u".trash/Old/Note.md"_qs), folderItem(u".trash/Old"_qs)}));
    EXPECT_FALSE(exists(u".trash/Old"_qs));
}

TEST_F(DiskTrashTest, EmptyingWithoutATrashSendsAnEmptyTrash)
{
    ASSERT_TRUE(trash().emptyTrash());
    // This check carries the test, since lastTrash() would return an empty trash even if no event
    // had come.
    EXPECT_EQ(described(), (QStringList{u"trashRead"_qs}));
    EXPECT_EQ(lastTrash(), TrashContents::empty());
}

TEST_F(DiskTrashTest, ACancelledTrashReturnsWhatMovedAndReportsIt)
{
    for (const char* name : {"A.md", "B.md", "C.md"})
        write(QString::fromUtf8(name), "x");
    // The hook is asked at each file step; 0 lets the step go on, and an errno value makes it
    // fail. Here it returns 0, so A.md still completes its move and the cancellation takes effect
    // before B.md.
    rooted->setFaults([this](FileStep step, const RootedPath& path) {
        if (step == FileStep::move && path.description() == u"A.md")
            cancel.cancel();  // while the first note moves
        return 0;
    });
    const auto trashed = trash().trash({noteItem(u"A.md"_qs), noteItem(u"B.md"_qs), noteItem(u"C.md"_qs)});
    // Cancelling is not a failure: the result holds the one note that moved, so it can still be
    // put back.
    ASSERT_TRUE(trashed);
    ASSERT_EQ(trashed->size(), 1u);
    EXPECT_EQ(trashed->front().location, noteItem(u".trash/A.md"_qs));
    EXPECT_TRUE(exists(u"B.md"_qs));
    EXPECT_EQ(described(), (QStringList{u"noteGone A.md"_qs, u"trashRead"_qs}));
}

TEST_F(DiskTrashTest, AFailedMoveKeepsTheItemsBeforeItInTheTrash)
{
    for (const char* name : {"A.md", "B.md", "C.md"})
        write(QString::fromUtf8(name), "x");
    rooted->setFaults([](FileStep step, const RootedPath& path) {
        // Only the move of B.md fails. A.md has already moved by then, and C.md is not attempted.
        return step == FileStep::move && path.description() == u"B.md" ? EIO : 0;
    });
    const auto trashed = trash().trash({noteItem(u"A.md"_qs), noteItem(u"B.md"_qs), noteItem(u"C.md"_qs)});
    ASSERT_FALSE(trashed);
    // The error carries no list of moved items, so the events below are what tell that A.md is now
    // in the trash.
    EXPECT_EQ(trashed.error(), WriteFailure::failed);
    EXPECT_TRUE(exists(u".trash/A.md"_qs));
    EXPECT_TRUE(exists(u"B.md"_qs));
    EXPECT_TRUE(exists(u"C.md"_qs));
    EXPECT_EQ(described(), (QStringList{u"noteGone A.md"_qs, u"trashRead"_qs}));
    // Both events went out in a single broadcast.
    EXPECT_EQ(broadcasts, 1);
}

TEST_F(DiskTrashTest, APutBackFolderIsReadWholeAndItsNotesPicturesLeaveTheTrash)
{
    // The note shows the picture, so trashing the note takes TRAM.png along and leaves
    // Trip/Attachments empty.
    write(u"Trip/Lisbon.md"_qs, "![tram](Attachments/TRAM.png)\n");
    write(u"Trip/Attachments/TRAM.png"_qs, "tram");
    write(u"Trip/Days/Monday.md"_qs, "monday");
    const auto note = trash().trash({noteItem(u"Trip/Lisbon.md"_qs)});
    ASSERT_TRUE(note);
    EXPECT_EQ(contents(u".trash/Trip/Attachments/TRAM.png"_qs), "tram");
    EXPECT_FALSE(exists(u"Trip/Attachments/TRAM.png"_qs));

    const auto whole = trash().trash({folderItem(u"Trip"_qs)});
    ASSERT_TRUE(whole);
    // The note's trashing already made .trash/Trip, so the whole folder has to take the name "Trip
    // 2".
    EXPECT_EQ(whole->front().location, folderItem(u".trash/Trip 2"_qs));
    events.clear();
    ASSERT_TRUE(trash().putBack(*whole));
    // The folder first, then what lies in it (the emptied Attachments too), then the trash.
    const QStringList read = described();
    // Trip, Days, Attachments and the trash make four. The order of the two inner folders is left
    // open, so they are looked up with contains().
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read.first(), u"folderRead Trip"_qs);
    EXPECT_TRUE(read.contains(u"folderRead Trip/Days"_qs));
    EXPECT_TRUE(read.contains(u"folderRead Trip/Attachments"_qs));
    EXPECT_EQ(read.last(), u"trashRead"_qs);

    events.clear();
    ASSERT_TRUE(trash().putBack(*note));
    EXPECT_EQ(contents(u"Trip/Attachments/TRAM.png"_qs), "tram");
    EXPECT_FALSE(exists(u".trash/Trip"_qs));  // emptied, innermost first
    // The picture returned to a folder that already existed, so that folder has to be reported as
    // read again.
    EXPECT_TRUE(sent(LibraryEvent::Kind::folderRead,
                     [](const LibraryEvent& e) { return e.folder() == folder(u"Trip/Attachments"_qs); }));
}

// A picture moves with its note only if no remaining note shows it. Otherwise the original stays
// and the trash gets a copy, so both notes keep a working link.
TEST_F(DiskTrashTest, APictureANoteLeftBehindShowsStaysAndTheTrashedNoteTakesACopy)
{
    struct Case {
        const char* what;
        QString shower;
        QByteArray text;
    };
    const std::vector<Case> cases = {
        {"a note above the picture's folder", u"Index.md"_qs, "![x](A/Attachments/x.png)\n"},
        {"a note beside it, through \"../\"", u"C/Day.md"_qs, "![x](../A/Attachments/x.png)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run in the same fixture, so files from the first must not count in the
        // second.
        empty();
        write(u"A/n.md"_qs, "![p](Attachments/x.png)\n");
        write(u"A/Attachments/x.png"_qs, "x");
        write(c.shower, c.text);
        const auto trashed = trash().trash({noteItem(u"A/n.md"_qs)});
        ASSERT_TRUE(trashed);
        EXPECT_EQ(contents(u"A/Attachments/x.png"_qs), "x");
        EXPECT_EQ(contents(u".trash/A/Attachments/x.png"_qs), "x");
        EXPECT_EQ(contents(c.shower), c.text);

        ASSERT_TRUE(trash().putBack(*trashed));
        // The text is unchanged, so the link still names x.png even though a picture of that name
        // had stayed in place.
        EXPECT_EQ(contents(u"A/n.md"_qs), "![p](Attachments/x.png)\n");
        EXPECT_EQ(contents(u"A/Attachments/x.png"_qs), "x");
    }
}

TEST_F(DiskTrashTest, WhatTheTrashCannotHoldIsRefusedBeforeAnythingMoves)
{
    write(u"Plan.md"_qs, "plan");
    write(u".trash/Old.md"_qs, "old");
    const std::vector<ProjectItem> refused = {folderItem(u""_qs), folderItem(u".trash"_qs), noteItem(u".trash/Old.md"_qs)};
    for (const ProjectItem& item : refused) {
        SCOPED_TRACE(item.description().toStdString());
        // Plan.md comes first and could be trashed on its own. That it stays shows that the whole
        // list is checked before the first move.
        const auto done = trash().trash({noteItem(u"Plan.md"_qs), item});
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error(), WriteFailure::notPermitted);
        EXPECT_TRUE(exists(u"Plan.md"_qs));
    }
    const auto trashItself = trash().deleteNow({folderItem(u".trash"_qs)});
    ASSERT_FALSE(trashItself);
    EXPECT_EQ(trashItself.error(), WriteFailure::notPermitted);
    const auto outsideTrash = trash().deleteNow({noteItem(u"Plan.md"_qs)});
    ASSERT_FALSE(outsideTrash);
    EXPECT_TRUE(exists(u"Plan.md"_qs));
    // Events were never cleared in this test, so this covers each refused call above, trashing and
    // deleting alike.
    EXPECT_TRUE(events.empty());
}

}  // namespace diskTrashTest
}  // namespace pennwick
