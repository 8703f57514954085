/*
 * Checks how a note's text is replaced: a new file takes over the name, carrying mode, attributes,
 * label and creation date, and a save that fails leaves the old file and no temporary one. For a
 * conditional save, the facts read earlier are handed back and compared with the file as it is
 * now, so a change by another program wins. Hooks on the replace, taking and taken steps either
 * fail a save or slip in a write at that instant. Other tests cover the label alone, the clearing
 * of interrupted saves and the wait for writers.
 */
#include "platform/rooted-fs/tests/OtherProcess.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "platform/note-label/NoteLabel.h"
#include "platform/rooted-fs/FileCalls.h"
#include "testing/QtPrinters.h"

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pennwick;
using namespace pennwick::testing;
using Code = FileError::Code;

namespace {

class SafeReplace : public FolderFixture {
protected:
    QByteArray attribute(const QByteArray& file, const char* name) const
    {
        char value[64];
        const ssize_t n = ::getxattr(file.constData(), name, value, sizeof value);
        return n < 0 ? QByteArray("<none>") : QByteArray(value, n);
    }
};

TEST_F(SafeReplace, KeepsModeAttributesLabelAndCreationDate)
{
    if (!keepsAttributes())
        GTEST_SKIP() << "this file system keeps no extended attributes";
    write(inProject("n.md"), "old text");
    // An uncommon mode, readable by others but not by the group, so a new file left with ordinary
    // default permissions would stand out.
    ASSERT_EQ(::chmod(inProject("n.md").constData(), 0604), 0);
    ASSERT_EQ(::setxattr(inProject("n.md").constData(), "user.other", "kept", 4, 0), 0);
    ASSERT_TRUE(root->setLabel(at({"n.md"}), 6).hasValue());
    const auto before = *root->facts(at({"n.md"}));
    // Without a date here, the comparison after the saves could match two empty values and prove
    // nothing.
    ASSERT_TRUE(before.created.has_value());

    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "new text").hasValue());
    EXPECT_NE(root->facts(at({"n.md"}))->inode, before.inode);  // a new file took the name
    // A second save takes its date from the first one's record.
    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "newer text").hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "newer text");
    const auto after = *root->facts(at({"n.md"}));
    // A new inode has a birth time of its own, so equal dates mean that the old date was carried
    // through both saves.
    EXPECT_EQ(after.created, before.created);
    EXPECT_EQ(after.label, 6);
    EXPECT_EQ(statOf(inProject("n.md")).st_mode & 07777, 0604u);
    EXPECT_EQ(attribute(inProject("n.md"), "user.other"), "kept");
    EXPECT_TRUE(hiddenNames().isEmpty());
}

TEST_F(SafeReplace, AFailedReplaceLeavesTheOldFileAndNothingElse)
{
    write(inProject("n.md"), "old text");
    const auto inode = statOf(inProject("n.md")).st_ino;
    for (const int error : {EIO, ENOSPC, EACCES}) {
        root->setFaults([error](FileStep step, const RootedPath&) { return step == FileStep::replace ? error : 0; });
        const auto replaced = root->replaceFile(at({"n.md"}), "new text");
        ASSERT_FALSE(replaced.hasValue());
        // The expected code comes from the same errno translation, so this checks that the cause
        // of the failure reaches the caller unchanged, whatever code it maps to.
        EXPECT_EQ(replaced.error().code, ErrnoErrors::fromErrno(error, ErrnoErrors::Operation::writing).code);
        EXPECT_EQ(contents(inProject("n.md")), "old text");
        // The same inode shows that the old file was left in place, not written again from a copy.
        EXPECT_EQ(statOf(inProject("n.md")).st_ino, inode);
        EXPECT_TRUE(hiddenNames().isEmpty());
    }
}

TEST_F(SafeReplace, AMissingFileIsCreatedAndAnEmptyTextGivesAnEmptyFile)
{
    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "text").hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "text");
    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "").hasValue());
    EXPECT_EQ(statOf(inProject("n.md")).st_size, 0);
    ASSERT_EQ(::mkdir(inProject("dir.md").constData(), 0755), 0);
    // A folder under the name is not replaced, and the attempt leaves no hidden file either.
    EXPECT_FALSE(root->replaceFile(at({"dir.md"}), "text").hasValue());
    EXPECT_TRUE(hiddenNames().isEmpty());
}

TEST_F(SafeReplace, TheLabelRoundTripsWithoutTouchingContentOrDate)
{
    if (!keepsAttributes())
        GTEST_SKIP() << "this file system keeps no extended attributes";
    write(inProject("n.md"), "text");
    // A modification time in the past, ending in 5 ns. Any write to the content would move it to
    // the present, whereas storing an attribute touches only the change time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, inProject("n.md").constData(), times, 0), 0);

    EXPECT_EQ(root->facts(at({"n.md"}))->label, 0);
    // 0 between two labels checks that a label can be taken away again, and 7 is accepted where 8
    // is refused below.
    for (const int number : {6, 0, 7}) {
        ASSERT_TRUE(root->setLabel(at({"n.md"}), number).hasValue());
        const auto facts = *root->facts(at({"n.md"}));
        EXPECT_EQ(facts.label, number);
        EXPECT_EQ(facts.modified, Instant::fromNanoseconds(1'600'000'000'000'000'005));
    }
    EXPECT_EQ(attribute(inProject("n.md"), NoteLabel::attribute), "7");
    EXPECT_EQ(contents(inProject("n.md")), "text");
    EXPECT_FALSE(root->setLabel(at({"n.md"}), 8).hasValue());

    // What another program may have stored: a number out of range is passed on (it
    // means no colour to the project), anything else reads as no label.
    struct Case {
        QByteArray stored;
        int label;
    };
    // A stored "9" comes back as 9 although setLabel refuses 8, while "1234" reads as 0 even
    // though it is a number. Each setxattr replaces the value before it, so the cases do not
    // affect one another.
    for (const Case& c : {Case{"9", 9}, Case{"x", 0}, Case{"", 0}, Case{"-1", 0}, Case{"1234", 0}}) {
        ::setxattr(inProject("n.md").constData(), NoteLabel::attribute, c.stored.constData(), c.stored.size(), 0);
        EXPECT_EQ(root->facts(at({"n.md"}))->label, c.label) << c.stored.constData();
    }
}

TEST_F(SafeReplace, AFileSystemWithoutAttributesRefusesTheLabel)
{
    write(inProject("n.md"), "text");
    root->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::label ? ENOTSUP : 0; });
    const auto set = root->setLabel(at({"n.md"}), 2);
    ASSERT_FALSE(set.hasValue());
    EXPECT_EQ(set.error().code, Code::fileWriteNoPermission);
    // The label fault is still installed, yet the missing file is what gets reported: it is
    // noticed before the label step.
    EXPECT_EQ(root->setLabel(at({"gone.md"}), 2).error().code, Code::fileNoSuchFile);
}

TEST_F(SafeReplace, LeftoversOfInterruptedSavesAreRemovedAndNothingElse)
{
    // The names share a prefix followed by 16 hexadecimal digits in lower case; nearMiss differs
    // only in its capitals. Of the others, one will be locked and one will be a folder, and those
    // two must stay as well.
    const QByteArray stale = ".pennwick-save-0123456789abcdef";
    const QByteArray fresh = ".pennwick-save-fedcba9876543210";
    const QByteArray writing = ".pennwick-save-00000000000000bb";
    const QByteArray folder = ".pennwick-save-00000000000000aa";
    const QByteArray nearMiss = ".pennwick-save-0123456789ABCDEF";
    for (const QByteArray& name : {stale, fresh, writing, nearMiss})
        write(inProject(name), "partial");
    // A save still being written, by another program: it holds its file's lock.
    const int held = ::open(inProject(writing).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it also holds off a second open of the
    // file within this same process. Closing the descriptor releases it, which is why that waits
    // until the file has been checked.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_EQ(::mkdir(inProject(folder).constData(), 0755), 0);
    // A date long past for stale, folder and nearMiss. Two of these must survive and the recent
    // fresh must go, so age alone decides nothing.
    const struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    for (const QByteArray& name : {stale, folder, nearMiss})
        ASSERT_EQ(::utimensat(AT_FDCWD, inProject(name).constData(), old, AT_SYMLINK_NOFOLLOW), 0);

    // The two are stale and fresh.
    EXPECT_EQ(root->removeLeftoverSaves(RootedPath()), 2);
    EXPECT_FALSE(exists(inProject(stale)));
    EXPECT_FALSE(exists(inProject(fresh)));  // nobody writes it: its save died
    EXPECT_TRUE(exists(inProject(writing)));
    ::close(held);
    EXPECT_TRUE(exists(inProject(folder)));
    EXPECT_TRUE(exists(inProject(nearMiss)));
    EXPECT_TRUE(RootedFolder::isSaveLeftoverName(stale));
    EXPECT_FALSE(RootedFolder::isSaveLeftoverName(nearMiss));
}

TEST_F(SafeReplace, AConditionalReplacementKeepsAnotherProgramsVersion)
{
    write(inProject("n.md"), "as read");
    const auto read = *root->facts(at({"n.md"}));
    struct Case {
        const char* what;
        // Runs between the look at the facts and the save, in the place of the other program.
        std::function<void()> meanwhile;
    };
    const std::vector<Case> cases = {
        {"the same size, another time", [&] {
             // Seven bytes like "as read", so the size gives nothing away. The time is set to
             // whole seconds 5 later, for example 100.7 s becomes 105 s, since a quick rewrite
             // might otherwise fall on the same timestamp.
             write(inProject("n.md"), "as REad");
             struct timespec times[2] = {{0, UTIME_OMIT}, {read.modified.nanoseconds / 1'000'000'000 + 5, 0}};
             ::utimensat(AT_FDCWD, inProject("n.md").constData(), times, 0);
         }},
        {"another size", [&] { write(inProject("n.md"), "as read, and more"); }},
        {"rewritten in place by another program, size and times put back", [&] {
             // Neither write nor futimens lets a program choose the change time, so that is all
             // that gives this rewrite away. File timestamps advance in coarse ticks; without the
             // wait the new change time could equal the old one.
             waitPastStatusTime(inProject("n.md"));
             const struct stat before = statOf(inProject("n.md"));
             ASSERT_EQ(inAnotherProcess([&] {
                           const int fd = ::open(inProject("n.md").constData(), O_WRONLY | O_CLOEXEC);
                           // Opened without O_TRUNC and overwritten with 7 bytes for 7, so inode
                           // and size stay as they were.
                           if (fd < 0 || ::write(fd, "AS READ", 7) != 7)
                               return 1;
                           const struct timespec times[2] = {before.st_atim, before.st_mtim};
                           return ::futimens(fd, times) == 0 && ::close(fd) == 0 ? 0 : 1;
                       }),
                       0);
         }},
        {"another file under the name", [&] {
             // Same text and same size, but another inode: the save is refused although no byte
             // differs.
             write(inProject("other.md"), "as read");
             ::rename(inProject("other.md").constData(), inProject("n.md").constData());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the same text and takes fresh facts, so that the change made by
        // the previous case is not what gets detected.
        write(inProject("n.md"), "as read");
        const auto before = *root->facts(at({"n.md"}));
        c.meanwhile();
        const QByteArray theirs = contents(inProject("n.md"));
        const auto replaced = root->replaceFileIfUnchanged(at({"n.md"}), "ours", before);
        ASSERT_FALSE(replaced.hasValue());
        EXPECT_TRUE(RootedFolder::isChangedMeanwhile(replaced.error()));
        EXPECT_EQ(contents(inProject("n.md")), theirs);
        EXPECT_TRUE(hiddenNames().isEmpty());
    }

    // With facts that are up to date the same call succeeds, so the refusals above came from the
    // comparison.
    const auto current = *root->facts(at({"n.md"}));
    ASSERT_TRUE(root->replaceFileIfUnchanged(at({"n.md"}), "ours", current).hasValue());
    EXPECT_EQ(contents(inProject("n.md")), "ours");
    EXPECT_FALSE(RootedFolder::isChangedMeanwhile(FileError::make(Code::fileWriteUnknown)));
}

}  // namespace

namespace {

// Another program's write, by the file's name, into whatever file holds it now.
void appendMeanwhile(const QByteArray& file)
{
    // Opened without O_CREAT: if the name is vacant at that instant nothing is written, and no
    // stray file appears.
    const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        (void)!::write(fd, "appended meanwhile\n", 19);
        ::close(fd);
    }
}

// Another program writes into the note in the instant between the replacement's last look
// at it and the rename: what it wrote goes back under the name, and the save says the
// file changed meanwhile instead of reporting it written.
TEST_F(SafeReplace, AWriteBetweenTheLastLookAndTheRenameIsPutBack)
{
    write(inProject("n.md"), "theirs\n");
    const auto read = root->facts(at({"n.md"}));
    ASSERT_TRUE(read.hasValue());
    const QByteArray file = inProject("n.md");
    // The hook returns 0 for every step, so nothing is made to fail; it only serves to run the
    // write at the taking step.
    root->setFaults([&file](FileStep step, const RootedPath&) {
        if (step == FileStep::taking)
            appendMeanwhile(file);
        return 0;
    });
    const auto replaced = root->replaceFileIfUnchanged(at({"n.md"}), "mine\n", *read);
    root->setFaults({});
    ASSERT_FALSE(replaced.hasValue());
    EXPECT_TRUE(RootedFolder::isChangedMeanwhile(replaced.error()));
    // The text holds the note as it was and the 19 bytes that arrived late, and nothing of "mine".
    EXPECT_EQ(contents(file), "theirs\nappended meanwhile\n");
    EXPECT_TRUE(hiddenNames().isEmpty());
}

// The new file is the note's from the rename on, and another program may write into it at
// once: the facts the replacement answers are those of its own bytes, so that the next
// look finds the other program's write instead of taking it for the save's. Without a
// write, they are the file's as it stands, so the next look needs no reading.
TEST_F(SafeReplace, AWriteJustAfterTheRenameIsNotTakenForTheSaves)
{
    const QByteArray file = inProject("n.md");
    for (const bool meanwhile : {true, false}) {
        SCOPED_TRACE(meanwhile ? "written into after the rename" : "left alone");
        write(file, "as read\n");
        const auto read = root->facts(at({"n.md"}));
        ASSERT_TRUE(read.hasValue());
        // Fires at the taken step, after the rename, so the append goes into the new file. The
        // second round installs the same hook but writes nothing, for comparison.
        root->setFaults([&](FileStep step, const RootedPath&) {
            if (step == FileStep::taken && meanwhile)
                appendMeanwhile(file);
            return 0;
        });
        const auto replaced = root->replaceFileIfUnchanged(at({"n.md"}), "mine\n", *read);
        root->setFaults({});
        ASSERT_TRUE(replaced.hasValue());
        // "mine\n" has 5 bytes. After the append the file itself has 5 + 19 = 24, so a size looked
        // up too late would show here.
        EXPECT_EQ(replaced->size, 5);
        const auto now = root->facts(at({"n.md"}));
        ASSERT_TRUE(now.hasValue());
        // Equal in both rounds, since the append went into the same file. The inode cannot reveal
        // the write; size and times have to.
        EXPECT_EQ(replaced->inode, now->inode);
        const bool same = replaced->size == now->size && replaced->modified == now->modified &&
                          replaced->changed == now->changed;
        EXPECT_EQ(same, !meanwhile);
        EXPECT_EQ(contents(file), meanwhile ? "mine\nappended meanwhile\n" : "mine\n");
    }
}

}  // namespace

namespace {

// While another program still holds the replaced file open for writing, no read lease is
// granted: the wait gives up after its patience and says why, once however often it
// gives up.
TEST_F(SafeReplace, ARefusedLeaseIsLoggedOnceWithItsReason)
{
    const QByteArray file = inProject("n.md");
    write(file, "old");
    const int said = inAnotherProcess([&file] {
        AppLog::RecordingSink log;
        const int reader = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        // Linux grants a read lease only while nobody has the file open for writing, and a
        // descriptor of the same process counts as well.
        const int writer = ::open(file.constData(), O_WRONLY | O_CLOEXEC);
        // Unlinked while both descriptors stay open, which is the state of a replaced file: no
        // name left, but still reachable by its writer.
        if (reader < 0 || writer < 0 || ::unlink(file.constData()) != 0)
            return 2;
        // The second round would log again if the reason were not kept to one message. A patience
        // of 5 ms keeps both waits short.
        for (int i = 0; i < 2; ++i)
            if (filecalls::awaitNoWriters(reader, std::chrono::milliseconds(5)))
                return 3;
        const auto messages = log.messages(AppLog::Category::app);
        if (messages.size() != 1)
            return 4;
        // EAGAIN is what Linux answers when an open writer stands in the way of a lease, so the
        // message must carry that number.
        return messages.front().contains(QStringLiteral("errno %1").arg(EAGAIN)) ? 0 : 5;
    });
    EXPECT_EQ(said, 0) << "2: no setup; 3: a lease despite a writer; 4: not logged once; 5: no errno";
}

}  // namespace
