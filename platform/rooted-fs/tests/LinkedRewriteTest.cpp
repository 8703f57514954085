/*
 * Saves to a note that has two hard links and checks that both names still lead to one file
 * holding one text. The fixture links the note to a second name and remembers its inode; the tests
 * then save through `root` and compare contents, inode and link count through both names. Hooks
 * set with `setFaults` run inside a save at chosen steps, to make it fail, end its process or look
 * at the folder halfway. A test that recreates the note must read `inode` again before
 * `expectLinkedWith`.
 */
#include "platform/rooted-fs/tests/OtherProcess.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include "testing/QtPrinters.h"

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

// A note with a second name elsewhere (a hard link another program or the user made).
class LinkedRewrite : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        write(inProject("n.md"), oldText);
        ASSERT_EQ(::link(inProject("n.md").constData(), path("outside/other.md").constData()), 0);
        inode = statOf(inProject("n.md")).st_ino;
    }
    // Both names still one file, holding `text`.
    void expectLinkedWith(const QByteArray& text) const
    {
        EXPECT_EQ(contents(inProject("n.md")), text);
        EXPECT_EQ(contents(path("outside/other.md")), text);
        // Equal text alone would not prove the link: a new file renamed over n.md would have
        // another inode and leave other.md with the old text.
        EXPECT_EQ(statOf(inProject("n.md")).st_ino, inode);
        EXPECT_EQ(statOf(path("outside/other.md")).st_ino, inode);
        EXPECT_EQ(statOf(inProject("n.md")).st_nlink, 2u);
    }

    static constexpr char oldText[] = "the old text of the note, long enough to be cut\n";
    static constexpr char newText[] = "the new text, longer than the old one, as a save that added a line makes it\n";
    ino_t inode = 0;
};

TEST_F(LinkedRewrite, ASaveKeepsEveryNameOfTheNoteAndItsAttributes)
{
    const bool attributes = keepsAttributes();
    if (attributes) {
        ASSERT_EQ(::setxattr(inProject("n.md").constData(), "user.other", "kept", 4, 0), 0);
    }
    ASSERT_EQ(::chmod(inProject("n.md").constData(), 0640), 0);
    // Read after the attribute and the mode are set, because both move the status-change time and
    // a save expecting earlier facts would be refused.
    const auto before = *root->facts(at({"n.md"}));

    const auto written = root->replaceFileIfUnchanged(at({"n.md"}), newText, before);
    ASSERT_TRUE(written.hasValue()) << written.error().message.toStdString();
    expectLinkedWith(newText);
    EXPECT_EQ(written->inode, before.inode);
    // `sizeof` counts the terminating zero of the literal: 77 - 1 = 76 bytes.
    EXPECT_EQ(written->size, qint64(sizeof newText - 1));
    EXPECT_EQ(written->created, before.created);
    EXPECT_EQ(statOf(inProject("n.md")).st_mode & 07777, 0640u);
    if (attributes) {
        char value[8] = {};
        // The stored value has no terminating zero, so the zeroed buffer supplies the one that the
        // string comparison needs.
        EXPECT_EQ(::getxattr(inProject("n.md").constData(), "user.other", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    // A shorter text leaves nothing of the longer one behind it.
    ASSERT_TRUE(root->replaceFile(at({"n.md"}), "short").hasValue());
    expectLinkedWith("short");
    EXPECT_TRUE(hiddenNames().isEmpty());
}

TEST_F(LinkedRewrite, AnotherProgramsVersionOrAFailureLeavesTheNoteAsItWas)
{
    const auto read = *root->facts(at({"n.md"}));
    waitPastStatusTime(inProject("n.md"));
    // Writing through the other name changes the same inode, so the facts read for n.md go stale
    // although that name was never touched: 48 bytes become 6.
    write(path("outside/other.md"), "theirs");
    const auto refused = root->replaceFileIfUnchanged(at({"n.md"}), newText, read);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_TRUE(RootedFolder::isChangedMeanwhile(refused.error()));
    expectLinkedWith("theirs");
    // Expected free, the name is not.
    EXPECT_TRUE(RootedFolder::isChangedMeanwhile(root->replaceFileIfUnchanged(at({"n.md"}), newText, std::nullopt).error()));

    for (const FileStep failing : {FileStep::replace, FileStep::taking}) {
        root->setFaults([failing](FileStep step, const RootedPath&) { return step == failing ? ENOSPC : 0; });
        // `replaceFile` expects no particular version, so the refusal tested here comes from the
        // injected error and not from a version check.
        EXPECT_FALSE(root->replaceFile(at({"n.md"}), newText).hasValue());
        expectLinkedWith("theirs");
        EXPECT_TRUE(hiddenNames().isEmpty());
    }
}

// A save killed at each point of a linked rewrite leaves a copy of the old bytes beside the
// note; the next look at the folder settles it by what the note then holds.
TEST_F(LinkedRewrite, ACopyLeftByAKilledSaveIsSettledByWhatTheNoteHolds)
{
    const QByteArray note = inProject("n.md");
    const auto writeNote = [note](const QByteArray& bytes) {
        // From inside the dying save: system calls only, through the note's own inode.
        const int fd = ::open(note.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        // With empty bytes the write returns 0, which equals the size, and the truncation alone is
        // the change. Exit status 4 tells a failed setup from a save that ran to its end.
        if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size())
            ::_exit(4);
        ::close(fd);
    };
    const QByteArray newBytes(newText);
    struct Case {
        const char* name;
        FileStep killedAt;
        std::function<void()> meanwhile;  // what the note went through before the kill
        QByteArray settled;               // the note afterwards
        // True where the note holds something the killed save cannot account for: the copy is then
        // kept and the note is left alone.
        bool copyStays;
    };
    // The new text has 76 bytes. Its first 20, or 76 zero bytes, bring the old text back, so
    // length alone does not decide. With 11 more bytes, 87 in all, the note counts as someone
    // else's and stays.
    const std::vector<Case> cases{
        {"before the note was cut", FileStep::taking, [] {}, oldText, false},
        {"once the new bytes were on the disk", FileStep::taken, [] {}, newText, false},
        {"with the note emptied", FileStep::taking, [&] { writeNote({}); }, oldText, false},
        {"halfway through the new bytes", FileStep::taking, [&] { writeNote(newBytes.left(20)); }, oldText, false},
        {"with garbage as long as the new bytes", FileStep::taking,
         [&] { writeNote(QByteArray(newBytes.size(), '\0')); }, oldText, false},
        {"then written longer by someone else", FileStep::taking, [&] { writeNote(newBytes + "and theirs\n"); },
         newBytes + "and theirs\n", true},
        {"then deleted by someone else", FileStep::taking,
         [&] {
             ::unlink(note.constData());
             ::unlink(path("outside/other.md").constData());
         },
         "<missing>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(note, oldText);
        // Needed after a case that deleted both names: `write` has then made the note anew with a
        // single link.
        if (!exists(path("outside/other.md"))) {
            ASSERT_EQ(::link(note.constData(), path("outside/other.md").constData()), 0);
        }
        inode = statOf(note).st_ino;
        const int status = inAnotherProcess([&] {
            // The hook is set in the child's copy of `root`, so the parent's later cleanup runs
            // without it.
            root->setFaults([&](FileStep step, const RootedPath&) {
                if (step == c.killedAt) {
                    // Leaving with `_exit` skips the save's own cleanup, so the copy stays behind,
                    // while the kernel closes its descriptors and drops their locks.
                    c.meanwhile();
                    ::_exit(0);
                }
                return 0;
            });
            (void)root->replaceFile(at({"n.md"}), newText);
            return 3;  // not killed
        });
        ASSERT_EQ(status, 0);
        ASSERT_EQ(hiddenNames().size(), 1);
        EXPECT_TRUE(RootedFolder::isSaveLeftoverName(hiddenNames()[0].toUtf8()));

        // The count is 1 whether the copy was put back into the note or merely dropped.
        EXPECT_EQ(root->removeLeftoverSaves(RootedPath()), c.copyStays ? 0 : 1);
        EXPECT_EQ(contents(note), c.settled);
        if (exists(note)) {
            expectLinkedWith(c.settled);
        }
        EXPECT_EQ(hiddenNames().size(), c.copyStays ? 1 : 0);
        // A copy that was kept must go, or the next case would find two hidden names instead of
        // one.
        for (const QString& name : hiddenNames())
            ::unlink(inProject(name.toUtf8()).constData());
    }
}

// A rewrite still going on, here or in another program, holds its copy: it is never settled
// under the rewrite's feet.
TEST_F(LinkedRewrite, ACopyARewriteStillHoldsIsLeftAlone)
{
    std::vector<QStringList> seen;
    root->setFaults([&](FileStep step, const RootedPath&) {
        if (step == FileStep::taking) {
            seen.push_back(hiddenNames());
            // Runs in the middle of the save, once the copy exists and before the note is cut.
            // Removing the copy now would leave nothing to restore the old text from.
            EXPECT_EQ(root->removeLeftoverSaves(RootedPath()), 0);
            EXPECT_EQ(contents(inProject("n.md")), oldText);
        }
        return 0;
    });
    ASSERT_TRUE(root->replaceFile(at({"n.md"}), newText).hasValue());
    // Shows that the hook did run at this step; otherwise the checks inside it would be skipped
    // without a failure.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), 1);
    expectLinkedWith(newText);
    EXPECT_TRUE(hiddenNames().isEmpty());
}

}  // namespace
