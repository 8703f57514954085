/*
 * Exercises the event stream a listener gets from a project folder on a real disk: the first paced
 * read, later changes from outside, failures and the end of the stream. Each test opens the
 * project, attaches one or more listeners and, in nearly all cases, waits for the loaded event
 * before touching files, so that what follows counts as a change and not as part of the first
 * read. Reads and watching go on in the background, so outcomes are awaited with predicates over
 * events. Faults and watcher options bring about conditions that are hard to produce on disk.
 */
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"

#include <QDir>

#include <algorithm>
#include <atomic>

namespace pennwick {
namespace projectFolderListeningTest {

using namespace testing;

class ProjectFolderListeningTest : public ProjectFixture {
protected:
    // The base fixture must be set up first, since write puts the files under the root it
    // prepares. The tree holds three ordinary notes, one trashed note and one hidden folder, and
    // the counts and contents expected below depend on exactly these.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        write(QStringLiteral("Welcome.md"), "# Welcome\n\nFirst words.\n");
        write(QStringLiteral("Work/Plan.md"), "The plan.\n");
        write(QStringLiteral("Work/Archive/Old.md"), "Old things.\n");
        write(QStringLiteral(".trash/Gone.md"), "Trashed.\n");
        write(QStringLiteral(".git/config"), "hidden");
        // Watchers of the tests before this one may still be on their way out.
        ASSERT_TRUE(waitUntil([] { return FolderWatcher::runningCount() == 0; }));
    }

    const NotePath welcome{FolderPath::root(), QStringLiteral("Welcome.md")};
    // The number of watchers running before a test opens its listeners. It has to equal the count
    // SetUp waits for, or the sums made with it would be wrong.
    const int baseline = 0;
};

TEST_F(ProjectFolderListeningTest, EachListenerReceivesTheWholePacedReadEndingWithTheTrashAndLoaded)
{
    AppLog::RecordingSink log;
    auto project = open();
    FolderListener first(*project);
    FolderListener second(*project);
    for (FolderListener* l : {&first, &second}) {
        ASSERT_TRUE(l->waitForLoaded());
        // The opening and closing events are examined separately, so at least two are needed for
        // front and back to be different ones.
        ASSERT_GE(l->seen.size(), 2u);
        // The root's contents travel alone, first.
        const LibraryEvent& opening = l->seen.front();
        ASSERT_EQ(opening.kind(), LibraryEvent::Kind::batch);
        ASSERT_EQ(opening.events().size(), 1u);
        EXPECT_TRUE(folderRead(FolderPath::root())(opening.events().front()));
        // Only Work is listed, although .trash and .git also lie in the root: neither counts as an
        // ordinary folder of the project.
        EXPECT_EQ(opening.events().front().contents().folders, QStringList{QStringLiteral("Work")});
        // The last batch ends with the trash and the end of the read.
        const auto& closing = l->seen.back().events();
        ASSERT_GE(closing.size(), 2u);
        EXPECT_EQ(closing.back(), LibraryEvent::loaded());
        // The trash comes just before loaded, so a listener that has seen loaded already knows
        // what the trash holds.
        const LibraryEvent& trash = closing[closing.size() - 2];
        ASSERT_EQ(trash.kind(), LibraryEvent::Kind::trashRead);
        ASSERT_EQ(trash.trashContents().notes.size(), 1u);
        EXPECT_EQ(trash.trashContents().notes.front().path, NotePath(folder({".trash"}), QStringLiteral("Gone.md")));
        EXPECT_TRUE(l->saw(folderRead(folder({"Work"}))));
        EXPECT_TRUE(l->saw(folderRead(folder({"Work", "Archive"}))));
        EXPECT_FALSE(l->saw(folderRead(folder({".git"}))));
    }
    const auto lines = log.messages(AppLog::Category::app);
    const auto line = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"folder read:"); });
    ASSERT_NE(line, lines.end());
    // The root, Work and Work/Archive make three folders; Welcome.md, Plan.md and Old.md make
    // three notes. The trashed Gone.md is left out of the count.
    EXPECT_TRUE(line->startsWith(u"folder read: 3 folders, 3 notes, ")) << line->toStdString();
}

TEST_F(ProjectFolderListeningTest, WhatChangesWhileTheTreeIsReadArrivesAfterIt)
{
    // Changed as the trash, read last, is read: a note of a folder listed before, and a
    // folder made in it.
    auto project = open();
    // Atomic because the fault hook may run on another thread than the test. Its exchange lets the
    // change happen once, even if the trashed note is read again.
    std::atomic<bool> changed = false;
    project->setFileFaults([&](FileStep step, const RootedPath& path) {
        if (step == FileStep::read && path.description() == u".trash/Gone.md" && !changed.exchange(true)) {
            QFile note(at(QStringLiteral("Work/Archive/Old.md")));
            if (note.open(QIODevice::Append))
                note.write("Changed meanwhile.\n");
            QDir().mkpath(at(QStringLiteral("Work/Archive/Deeper")));
        }
        // Zero means no fault, so the hook serves here only as a signal of how far the read has
        // come.
        return 0;
    });
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    // Makes sure the hook really fired; without the change, the waits below could only time out
    // and would point to the wrong cause.
    ASSERT_TRUE(changed);
    // The note read again alone, or with its folder.
    const NotePath old(folder({"Work", "Archive"}), QStringLiteral("Old.md"));
    const auto changedNote = [&](const NoteEntry& e) { return e.path == old && e.preview.excerpt().contains(u"meanwhile"); };
    // Either event will do, as the note may be read alone or along with its folder. In both cases
    // the excerpt must contain the appended words, so the first reading of Old.md does not count.
    EXPECT_TRUE(listener.waitFor([&](const LibraryEvent& e) {
        if (e.kind() == LibraryEvent::Kind::noteRead)
            return changedNote(e.entry());
        if (e.kind() != LibraryEvent::Kind::folderRead || e.folder() != old.folder)
            return false;
        const auto& notes = e.contents().notes;
        return std::any_of(notes.begin(), notes.end(), changedNote);
    }));
    EXPECT_TRUE(listener.waitFor(folderRead(folder({"Work", "Archive", "Deeper"}))));
}

TEST_F(ProjectFolderListeningTest, AnOutsideAppendReachesEveryListener)
{
    auto project = open();
    FolderListener first(*project);
    FolderListener second(*project);
    ASSERT_TRUE(first.waitForLoaded() && second.waitForLoaded());
    write(QStringLiteral("Welcome.md"), "Added later.\n", QIODevice::Append);
    // The predicate asks for the new words and not just for the path, so a read of the note made
    // before the append cannot satisfy it.
    const auto appended = noteRead(welcome, [](const NoteEntry& e) { return e.preview.excerpt().contains(u"Added later."); });
    EXPECT_TRUE(first.waitFor(appended));
    EXPECT_TRUE(second.waitFor(appended));
}

TEST_F(ProjectFolderListeningTest, ARenameOfLetterCaseOnlyIsTheOldNoteGoneAndTheNewOneRead)
{
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    // Needs a file system that tells Welcome.md from welcome.md. The two names are different notes
    // to the project, so one has to go and the other has to be read.
    ASSERT_TRUE(QFile::rename(at(QStringLiteral("Welcome.md")), at(QStringLiteral("welcome.md"))));
    EXPECT_TRUE(listener.waitFor(noteRead(NotePath(FolderPath::root(), QStringLiteral("welcome.md")))));
    EXPECT_TRUE(listener.waitFor(noteGone(welcome)));
}

TEST_F(ProjectFolderListeningTest, AFolderMovedInsideTheTreeIsGoneFromItsPlaceAndReadAtTheNewOne)
{
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Later"))));
    // The target folder must be known to the listener before the move, so that the test shows a
    // move between two folders already read and not the discovery of a new tree.
    ASSERT_TRUE(listener.waitFor(folderRead(folder({"Later"}))));
    ASSERT_TRUE(QDir().rename(at(QStringLiteral("Work/Archive")), at(QStringLiteral("Later/Archive"))));
    EXPECT_TRUE(listener.waitFor(folderGone(folder({"Work", "Archive"}))));
    EXPECT_TRUE(listener.waitFor([](const LibraryEvent& e) {
        return folderRead(folder({"Later", "Archive"}))(e) && e.contents().notes.size() == 1
               && e.contents().notes.front().path.filename == u"Old.md";
    }));
    // Its watches moved with it.
    listener.clear();
    // The events were cleared just before, so only a read caused by this append can match. It
    // shows that the moved folder is still watched, and that its changes are reported under the
    // new path.
    write(QStringLiteral("Later/Archive/Old.md"), "More.\n", QIODevice::Append);
    EXPECT_TRUE(listener.waitFor(noteRead(NotePath(folder({"Later", "Archive"}), QStringLiteral("Old.md")))));
}

TEST_F(ProjectFolderListeningTest, DeletingTheRootFailsAsMissing)
{
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    // The root itself goes, not just its contents, and this is reported as a failure of the whole
    // project with the reason missing.
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_TRUE(listener.waitFor([](const LibraryEvent& e) {
        return e.kind() == LibraryEvent::Kind::failed && e.failure() == LibraryFailure::missing;
    }));
}

// Tests run as root, whom no mode stops: the listing's refusal is made by a fault, the
// change of mode that tells it is real.
TEST_F(ProjectFolderListeningTest, ARootThatCanNoLongerBeReadFailsAsAccessLostAndReadsAgainOnceItCan)
{
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    std::atomic<bool> refused = true;
    project->setFileFaults([&](FileStep step, const RootedPath& path) {
        // An empty description stands for the root. Only listing it is refused with EACCES; other
        // steps and other folders go on as usual.
        return refused && step == FileStep::list && path.description().isEmpty() ? EACCES : 0;
    });
    ASSERT_TRUE(QFile::setPermissions(root, {}));
    EXPECT_TRUE(listener.waitFor([](const LibraryEvent& e) {
        return e.kind() == LibraryEvent::Kind::failed && e.failure() == LibraryFailure::accessLost;
    }));

    // Lifted before the mode is restored, because that change sets off the new read, which would
    // otherwise be refused again. Clearing the listener drops the first loaded event, so the wait
    // below needs a second one.
    refused = false;
    listener.clear();
    ASSERT_TRUE(QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(listener.waitForLoaded());
}

TEST_F(ProjectFolderListeningTest, ClosingEndsTheStreamsAndStopsTheWatchers)
{
    auto project = open();
    FolderListener first(*project);
    FolderListener second(*project);
    ASSERT_TRUE(first.waitForLoaded() && second.waitForLoaded());
    // Each listener has a watcher of its own, so two listeners make two above the baseline.
    EXPECT_EQ(FolderWatcher::runningCount(), baseline + 2);
    project->close();
    // The streams end and the watchers stop some time after close returns, so all three conditions
    // are awaited together.
    ASSERT_TRUE(waitUntil([&] { return first.ended && second.ended && FolderWatcher::runningCount() == baseline; }));
    EXPECT_EQ(project->listenerCount(), 0u);

    // Listening to a closed project is allowed: the stream ends without a single event and no
    // watcher is left running.
    FolderListener late(*project);
    ASSERT_TRUE(waitUntil([&] { return late.ended; }));
    EXPECT_TRUE(late.seen.empty());
    EXPECT_EQ(FolderWatcher::runningCount(), baseline);
}

TEST_F(ProjectFolderListeningTest, AListenerThatLeavesStopsItsWatcherAndTheOtherGoesOn)
{
    auto project = open();
    FolderListener staying(*project);
    ASSERT_TRUE(staying.waitForLoaded());
    {
        // Leaves by going out of scope at the end of this block; nothing else tells the project
        // that it is gone.
        FolderListener leaving(*project);
        ASSERT_TRUE(leaving.waitForLoaded());
        EXPECT_EQ(project->listenerCount(), 2u);
    }
    // The watcher winds down in the background and has to be waited for. One is left, that of the
    // staying listener.
    ASSERT_TRUE(waitUntil([&] { return FolderWatcher::runningCount() == baseline + 1; }));
    EXPECT_EQ(project->listenerCount(), 1u);
    write(QStringLiteral("Fresh.md"), "New.\n");
    EXPECT_TRUE(staying.waitFor(noteRead(NotePath(FolderPath::root(), QStringLiteral("Fresh.md")))));
}

TEST_F(ProjectFolderListeningTest, ABroadcastReachesEveryListenerAsOneEventOrOneBatch)
{
    auto project = open();
    FolderListener first(*project);
    FolderListener second(*project);
    ASSERT_TRUE(first.waitForLoaded() && second.waitForLoaded());
    first.clear();
    second.clear();
    // Three calls lead to two events: an empty list sends nothing, a single event travels as it
    // is, and two are wrapped in one batch. The listeners were cleared first, so the whole of seen
    // can be compared.
    project->broadcast({});
    project->broadcast({LibraryEvent::noteGone(welcome)});
    project->broadcast({LibraryEvent::noteGone(welcome), LibraryEvent::loaded()});
    for (FolderListener* l : {&first, &second}) {
        ASSERT_TRUE(waitUntil([&] { return l->seen.size() >= 2; }));
        EXPECT_EQ(l->seen, (std::vector<LibraryEvent>{
                               LibraryEvent::noteGone(welcome),
                               LibraryEvent::batch({LibraryEvent::noteGone(welcome), LibraryEvent::loaded()})}));
    }
}

TEST_F(ProjectFolderListeningTest, ChangesInsideTheTrashReadItAgain)
{
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    listener.clear();
    // The note goes into a subfolder made along with it. The trash is then read again as a whole,
    // giving two notes: Gone.md and Work/Plan.md.
    write(QStringLiteral(".trash/Work/Plan.md"), "Trashed too.\n");
    EXPECT_TRUE(listener.waitFor([](const LibraryEvent& e) {
        return e.kind() == LibraryEvent::Kind::trashRead && e.trashContents().notes.size() == 2;
    }));
}

TEST_F(ProjectFolderListeningTest, AnOverflowReadsTheWholeProjectAgain)
{
    // Running out of watches at once: nothing below the root is watched, and the folder
    // made later is read because its watch could not be set.
    auto project = open(WatcherOptions{.watchLimit = 1});
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    // Makes two levels at once. Inner must be found by reading the tree, as no watch is set on it
    // or on its parent.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("New/Inner"))));
    EXPECT_TRUE(listener.waitFor(folderRead(folder({"New", "Inner"}))));
}

TEST_F(ProjectFolderListeningTest, WithTheWatchesRunOutItSaysSoOnceAndChangesStillArrive)
{
    // The short poll round keeps the wait for a polled change brief.
    auto project = open(WatcherOptions{.watchLimit = 1, .pollRound = std::chrono::milliseconds(300)});
    std::atomic<int> told = 0;
    project->whenPolling([&] { ++told; });
    FolderListener first(*project);
    FolderListener second(*project);
    ASSERT_TRUE(first.waitForLoaded() && second.waitForLoaded());
    // Both listeners run out of watches, yet the callback is called once for the project and not
    // once per listener.
    ASSERT_TRUE(waitUntil([&] { return told == 1; }));
    // Asked afterwards, it answers at once.
    int toldLate = 0;
    project->whenPolling([&] { ++toldLate; });
    // Checked without waiting, and a plain int is enough, because the callback runs inside
    // whenPolling itself when polling has already begun.
    EXPECT_EQ(toldLate, 1);

    first.clear();
    // Work/Archive lies below the root and has no watch under this limit, so only a poll round can
    // discover the new note.
    write(QStringLiteral("Work/Archive/Older.md"), "Older things.\n");
    EXPECT_TRUE(first.waitFor([&](const LibraryEvent& e) {
        if (e.kind() != LibraryEvent::Kind::folderRead || e.folder() != folder({"Work", "Archive"}))
            return false;
        const auto& notes = e.contents().notes;
        return std::any_of(notes.begin(), notes.end(),
                           [](const NoteEntry& n) { return n.path.filename == QStringLiteral("Older.md"); });
    }));
    // Checked again at the end, since later poll rounds must not repeat the message.
    EXPECT_EQ(told, 1);
}

}  // namespace projectFolderListeningTest
}  // namespace pennwick
