#include "app/models/note-document/tests/NoteTestSupport.h"
#include "platform/rooted-fs/tests/OtherProcess.h"

#include <cstdio>
#include <fcntl.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

class OutsideWriters : public NoteFixture {
protected:
    QByteArray note() const { return inProject("n.md"); }

    // Another program rewrites the note in place with as many bytes and puts its times
    // back, as a restore that keeps dates or a careless tool does.
    void rewriteKeepingSizeAndTimes(const QByteArray& bytes) const
    {
        waitPastStatusTime(note());
        const struct stat before = statOf(note());
        ASSERT_EQ(before.st_size, bytes.size());
        ASSERT_EQ(inAnotherProcess([&] {
                      const int fd = ::open(note().constData(), O_WRONLY | O_CLOEXEC);
                      if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size())
                          return 1;
                      const struct timespec times[2] = {before.st_atim, before.st_mtim};
                      return ::futimens(fd, times) == 0 && ::close(fd) == 0 ? 0 : 1;
                  }),
                  0);
        const struct stat after = statOf(note());
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_ino, before.st_ino);
    }
};

// Another program appends to a large note the moment one of our saves starts writing it:
// the appended line is never lost. Either the save finds the change and reports it, or
// the line lands in the file the save made.
TEST_F(OutsideWriters, AWriteMadeWhileASaveIsWrittenIsNeverOverwritten)
{
    constexpr int tries = 15;
    // Three megabytes: long enough to write that the other program's write lands in the
    // middle of the save.
    QByteArray text;
    for (int line = 0; text.size() < (3 << 20); ++line)
        text += "paragraph " + QByteArray::number(line) + ": " + QByteArray(2000, 'w') + "\n";
    write(note(), text);
    const NoteLocation at = location("n.md");
    auto read = NoteDisk::read(at);
    ASSERT_TRUE(read.hasValue());
    std::optional<KnownVersion> known = read->version;

    int lost = 0;
    int conflicts = 0;
    for (int i = 0; i < tries; ++i) {
        SCOPED_TRACE(i);
        const QByteArray line = "appended by another program, try " + QByteArray::number(i) + "\n";
        SaveWatch watch(inProject(""));
        ASSERT_TRUE(watch.isValid());
        const pid_t appender = startProcess([&] {
            if (watch.next().isEmpty())
                return 1;
            const int fd = ::open(note().constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            return fd >= 0 && ::write(fd, line.constData(), line.size()) == line.size() ? 0 : 2;
        });
        const NoteSaved saved = NoteDisk::save(at, "edit " + QByteArray::number(i) + " " + text, known);
        int status = 0;
        const pid_t ended = saved.kind == NoteSaved::Kind::changedOnDisk ? ::waitpid(appender, &status, WNOHANG) : 0;
        if (saved.kind == NoteSaved::Kind::changedOnDisk && ended == 0) {
            // The last try's line landed after that save had ended, and this save saw the
            // change before it wrote anything: no temporary file will wake the other program.
            ::kill(appender, SIGKILL);
            waitForProcess(appender);
            ++conflicts;
            read = NoteDisk::read(at);
            ASSERT_TRUE(read.hasValue());
            known = read->version;
            continue;
        }
        if (ended == appender)
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            ASSERT_EQ(waitForProcess(appender), 0);

        const QByteArray onDisk = contents(note());
        if (!onDisk.endsWith(line))
            ++lost;
        if (saved.kind == NoteSaved::Kind::changedOnDisk) {
            // As the user would on choosing the version on disk.
            ++conflicts;
            read = NoteDisk::read(at);
            ASSERT_TRUE(read.hasValue());
            EXPECT_EQ(read->bytes, onDisk);
            known = read->version;
        } else {
            ASSERT_EQ(saved.kind, NoteSaved::Kind::written);
            known = saved.version;
        }
    }
    std::printf("%d saves met another program's write: %d found it as a change on disk, %d lines lost\n", tries,
                conflicts, lost);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(leftovers().isEmpty());
}

// A rewrite that keeps the size, the file and the modification time is still another
// version: an unedited note reloads, an edited one holds a conflict and is not saved over.
TEST_F(OutsideWriters, ARewriteThatPutsTheTimesBackIsSeen)
{
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "not edited");
        write(note(), "the note as it was read");
        auto document = open("n.md");
        ASSERT_TRUE(document);
        if (edited)
            type(*document, 0, "my ");
        rewriteKeepingSizeAndTimes("THE NOTE AS IT WAS READ");
        EXPECT_EQ(awaitTask(document->checkDisk()), edited ? NoteChange::conflict : NoteChange::reload);
        if (edited) {
            EXPECT_FALSE(awaitTask(document->save()).hasValue());
            EXPECT_EQ(contents(note()), "THE NOTE AS IT WAS READ");
        }
    }
    // Found by the save itself, with no look before it.
    write(note(), "the note as it was read");
    auto document = open("n.md");
    ASSERT_TRUE(document);
    type(*document, 0, "my ");
    rewriteKeepingSizeAndTimes("THE NOTE AS IT WAS READ");
    EXPECT_FALSE(awaitTask(document->save()).hasValue());
    EXPECT_TRUE(document->hasConflict());
    EXPECT_EQ(contents(note()), "THE NOTE AS IT WAS READ");
}

// What changes a note's status but not its text is no change of the note: our own
// colours and moves, a mode another program sets. Nothing reloads, nothing conflicts, and
// our own saves are never taken for another program's.
TEST_F(OutsideWriters, AColourAMoveOrAModeIsNoChangeOfTheText)
{
    write(note(), "text");
    ASSERT_EQ(::mkdir(inProject("sub").constData(), 0755), 0);
    auto document = open("n.md");
    ASSERT_TRUE(document);
    const bool attributes = keepsAttributes();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a colour", [&] {
             if (attributes) {
                 ASSERT_TRUE(root->setLabel(document->location()->path, 4).hasValue());
             }
         }},
        {"a move by the organizer", [&] {
             const RootedPath from = document->location()->path;
             const RootedPath to = from.components.size() == 1 ? RootedPath({"sub", "n.md"}) : RootedPath({"n.md"});
             ASSERT_TRUE(root->move(from, to).hasValue());
             document->setLocation(NoteLocation{root, to});
         }},
        {"a mode set by another program", [&] {
             const QByteArray file = QFile::encodeName(document->location()->absolutePath());
             ASSERT_EQ(inAnotherProcess([&] { return ::chmod(file.constData(), 0640); }), 0);
         }},
    };
    for (const bool edited : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (edited ? ", edited" : ""));
            if (edited)
                type(*document, 0, "x");
            waitPastStatusTime(QFile::encodeName(document->location()->absolutePath()));
            c.change();
            if (edited) {
                ASSERT_TRUE(awaitTask(document->save()).hasValue());
            }
            EXPECT_EQ(awaitTask(document->checkDisk()), NoteChange::none);
            EXPECT_FALSE(document->hasConflict());
        }
    }
    // Moved there and back.
    EXPECT_EQ(contents(note()), "xxxtext");
    EXPECT_EQ(statOf(note()).st_mode & 07777, 0640u);
    if (attributes) {
        EXPECT_EQ(root->facts(RootedPath({"n.md"}))->label, 4);
    }
    EXPECT_EQ(document->reloads(), 1);
}

}  // namespace
