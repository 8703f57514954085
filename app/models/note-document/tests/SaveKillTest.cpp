#include "app/models/note-document/tests/NoteTestSupport.h"
#include "app/models/project-folder/DiskMoves.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-folder/tests/FreshStateFolder.h"
#include "platform/rooted-fs/tests/OtherProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>
#include <random>

#include <signal.h>
#include <sys/wait.h>

using namespace pennwick;
using namespace pennwick::testing;

namespace {

constexpr int saves = 200;

// The note after its k-th save: longer with every save, with lines of every ending.
QByteArray version(int k)
{
    QByteArray bytes = "# A growing note\n";
    for (int line = 0; line < k; ++line)
        bytes += "line " + QByteArray::number(line) + (line % 3 == 0 ? " — über\r\n" : line % 3 == 1 ? " text\n" : " more\r");
    return bytes;
}

// A child that saves the versions from `first` on, one for each go it is given, and says
// when it is ready and when each save is done.
struct Saver {
    pid_t pid = -1;
    int go = -1;    // the parent writes here
    int done = -1;  // and reads here
};

Saver startSaving(const NoteLocation& location, int first)
{
    int go[2];
    int done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0)
        return {};
    const pid_t child = forkWhenOthersSleep();
    if (child == 0) {
        // Only the saves themselves from here on.
        ::close(go[1]);
        ::close(done[0]);
        char tick = 0;
        if (::write(done[1], &tick, 1) != 1)
            ::_exit(3);
        for (int k = first; ::read(go[0], &tick, 1) == 1; ++k) {
            if (NoteDisk::save(location, version(k), std::nullopt).kind != NoteSaved::Kind::written)
                ::_exit(2);
            if (::write(done[1], &tick, 1) != 1)
                ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(done[1]);
    return Saver{child, go[1], done[0]};
}

class SaveKill : public NoteFixture {
protected:
    void SetUp() override
    {
        NoteFixture::SetUp();
        // In memory when the machine offers it, so each save costs microseconds rather than
        // a disk flush and two hundred of them fit in a few seconds; the renames that make
        // a save atomic behave the same.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            memory.emplace(QStringLiteral("/dev/shm/pennwick-kill-XXXXXX"));
            if (memory->isValid()) {
                auto opened = RootedFolder::open(memory->path());
                ASSERT_TRUE(opened.hasValue());
                root = *opened;
            }
        }
    }
    QByteArray note() const { return QFile::encodeName(root->canonicalPath()) + "/n.md"; }

    std::optional<QTemporaryDir> memory;
};

// A program killed at any point of a save leaves the note as it was before that save or as
// the save made it, never anything between; the next opening leaves no temporary file.
TEST_F(SaveKill, AKilledSaveLeavesTheOldOrTheNewBytesAndNothingBeside)
{
    write(note(), version(0));
    const NoteLocation location = this->location("n.md");

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> savesGiven(1, 9);
    std::uniform_real_distribution<double> partOfASave(0.0, 2.0);
    double oneSave = 200;  // microseconds, learnt as the saves go

    int done = 0;  // the last save known to be on disk
    int children = 0;
    int cutShort = 0;  // kills that left a temporary file behind
    int stuck = 0;     // kills in a row that left no new save on disk
    while (done < saves && children < 2000) {
        ++children;
        const int first = done + 1;
        const Saver child = startSaving(location, first);
        ASSERT_GE(child.pid, 0);
        // Timed from when the child is ready, not from the fork: a loaded machine can take
        // far longer to start a child than to make a save.
        char tick = 0;
        ASSERT_EQ(::read(child.done, &tick, 1), 1);
        // Let it make all but the last of its saves whole, then kill it somewhere within
        // (or just after) the last.
        const int given = std::min(savesGiven(random), saves - done);
        const QByteArray go(given, 'g');
        ASSERT_EQ(::write(child.go, go.constData(), go.size()), go.size());
        QElapsedTimer clock;
        clock.start();
        for (int whole = 1; whole < given; ++whole) {
            ASSERT_EQ(::read(child.done, &tick, 1), 1);
            oneSave = 0.8 * oneSave + 0.2 * double(clock.nsecsElapsed() / 1000);
            clock.restart();
        }
        // Kills that keep coming before the save ends wait twice as long each time, so the
        // saves go on even when the machine is slower than the saves learnt so far.
        const double wait = partOfASave(random) * oneSave * double(1 << std::min(stuck, 12));
        ::usleep(static_cast<useconds_t>(wait));
        ::kill(child.pid, SIGKILL);
        ::close(child.go);
        ::close(child.done);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "a save failed in the child";

        const QByteArray onDisk = contents(note());
        int found = -1;
        for (int k = done; k <= saves && found < 0; ++k) {
            if (onDisk == version(k))
                found = k;
        }
        ASSERT_GE(found, done) << "the note holds neither an old nor a new version after kill " << children;
        stuck = found > done ? 0 : stuck + 1;
        done = found;

        if (!leftovers().isEmpty())
            ++cutShort;
        auto opened = awaitTask(NoteDocument::open(location));
        ASSERT_TRUE(opened.hasValue());
        EXPECT_EQ((*opened)->fileBytes(), onDisk);
        ASSERT_TRUE(leftovers().isEmpty()) << "a temporary file stayed after opening, kill " << children;
    }
    EXPECT_EQ(done, saves);
    std::printf("%d kills, %d of them in the middle of writing a save\n", children, cutShort);
}

// A linked note saved over and over, each save of another length, by a program killed at a
// random moment of whichever save it is in: both names always show one file; once opened
// again, that file holds one whole save, never one before the last the program finished.
TEST_F(SaveKill, LinkedSavesKilledAtRandomMomentsLeaveOneWholeTextUnderBothNames)
{
    const auto numbered = [](int k) {
        QByteArray bytes = "# save " + QByteArray::number(k) + "\n";
        return bytes + QByteArray((k * 7919) % 6000, char('a' + k % 26)) + "\n";
    };
    const auto numberOf = [](const QByteArray& bytes) {
        const qsizetype end = bytes.indexOf('\n');
        return bytes.startsWith("# save ") && end > 7 ? bytes.mid(7, end - 7).toInt() : -1;
    };
    write(note(), numbered(0));
    const QByteArray other = QFile::encodeName(root->canonicalPath()) + "/other.md";
    ASSERT_EQ(::link(note().constData(), other.constData()), 0);
    const ino_t inode = statOf(note()).st_ino;
    const NoteLocation location = this->location("n.md");

    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.0);
    constexpr int kills = 150;
    int last = 0;      // the save the note held after the last opening
    int cutShort = 0;  // kills that left something beside the note
    int putBack = 0;   // kills after which the opening gave the note its old bytes back
    for (int kill = 1; kill <= kills; ++kill) {
        int ticks[2];
        ASSERT_EQ(::pipe(ticks), 0);
        const pid_t child = forkWhenOthersSleep();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves back to back until killed, telling each one that ended.
            ::close(ticks[0]);
            char tick = 0;
            for (int k = last + 1;; ++k) {
                if (NoteDisk::save(location, numbered(k), std::nullopt).kind != NoteSaved::Kind::written)
                    ::_exit(2);
                if (::write(ticks[1], &tick, 1) != 1)
                    ::_exit(3);
            }
        }
        ::close(ticks[1]);
        // Two saves measure how long one takes here and now; the kill comes within the next.
        char tick = 0;
        ASSERT_EQ(::read(ticks[0], &tick, 1), 1);
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::read(ticks[0], &tick, 1), 1);
        const double oneSave = double(clock.nsecsElapsed() / 1000);
        ::usleep(static_cast<useconds_t>(partOfASave(random) * oneSave));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ticks[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "a save failed in the child";

        ASSERT_EQ(statOf(note()).st_ino, inode) << "kill " << kill;
        ASSERT_EQ(statOf(other).st_ino, inode) << "kill " << kill;
        const QByteArray killed = contents(note());
        const bool leftSomething = !leftovers().isEmpty();
        cutShort += leftSomething ? 1 : 0;
        if (!leftSomething) {
            ASSERT_EQ(killed, numbered(numberOf(killed))) << "a cut-short note without its copy, kill " << kill;
        }

        auto opened = awaitTask(NoteDocument::open(location));
        ASSERT_TRUE(opened.hasValue());
        const QByteArray onDisk = contents(note());
        const int k = numberOf(onDisk);
        ASSERT_EQ(onDisk, numbered(k)) << "kill " << kill;
        // Two saves had ended when the kill came.
        ASSERT_GE(k, last + 2) << "a save the program finished was lost, kill " << kill;
        putBack += onDisk != killed ? 1 : 0;
        EXPECT_EQ((*opened)->fileBytes(), onDisk);
        ASSERT_EQ(contents(other), onDisk);
        ASSERT_EQ(statOf(note()).st_nlink, 2u);
        ASSERT_TRUE(leftovers().isEmpty()) << "something stayed beside the note after opening, kill " << kill;
        last = k;
    }
    EXPECT_GT(cutShort, 0) << "no kill came in the middle of a save";
    std::printf("%d kills, %d of them in the middle of a save, %d notes put back\n", kills, cutShort, putBack);
}

// A rename killed while it rewrites the links of 1,500 notes: the notes it had not reached
// yet still name the old note, and the next opening of the project rewrites them.
TEST_F(SaveKill, ARenameKilledWhileItRewritesLinksIsFinishedAtTheNextOpening)
{
    const FreshStateFolder state;
    ASSERT_TRUE(state.isValid());

    constexpr int linking = 1500;
    const QString project = root->canonicalPath();
    const auto file = [&](const QString& name) { return QFile::encodeName(project + u'/' + name); };
    const auto noteName = [](int i) { return QStringLiteral("Note %1.md").arg(i, 4, 10, QLatin1Char('0')); };
    write(file(QStringLiteral("Plan.md")), "plan");
    std::vector<NotePath> notes {NotePath(FolderPath::root(), QStringLiteral("Plan.md"))};
    for (int i = 0; i < linking; ++i) {
        write(file(noteName(i)), "See [the plan](Plan.md) and [[Plan]].\n");
        notes.emplace_back(FolderPath::root(), noteName(i));
    }
    const NotePath plan(FolderPath::root(), QStringLiteral("Plan.md"));
    const NotePath roadmap(FolderPath::root(), QStringLiteral("Roadmap.md"));
    const auto linksToPlan = [&] {
        int count = 0;
        for (int i = 0; i < linking; ++i)
            count += static_cast<int>(contents(file(noteName(i))).count("Plan"));
        return count;
    };

    const pid_t child = forkWhenOthersSleep();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program that renames, on this thread alone, until it is killed.
        auto folder = RootedFolder::open(project);
        if (!folder)
            ::_exit(2);
        FolderReader reader(*folder);
        const CancelToken cancel;
        const DiskWriting disk {**folder, reader, cancel, [](std::vector<LibraryEvent>) {}};
        const RelocationRecord record = RelocationRecord::forProject((*folder)->canonicalPath());
        const Relocation relocation = Relocation::notes({{plan, roadmap}});
        const LinkRewriting links(relocation, WikiTargets(notes, {}), {notes.begin(), notes.end()}, {}, {});
        const bool done = DiskMoves(disk, {}, &record)
                              .relocate({{ProjectItem::note(plan), ProjectItem::note(roadmap)}}, {{plan, roadmap}},
                                        links)
                              .hasValue();
        ::_exit(done ? 0 : 3);
    }

    // Killed once a third of the notes are rewritten.
    const QByteArray third = file(noteName(linking / 3));
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (!contents(third).contains("Roadmap") && clock.elapsed() < 60'000) {
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the rename ended before it was killed";
        ::usleep(200);
    }
    const qint64 killedAt = clock.elapsed();
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int brokenByTheKill = linksToPlan();
    EXPECT_GT(brokenByTheKill, 0) << "the kill came after the last note";
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(file(roadmap.filename))));

    auto opened = ProjectFolder::openNow(project);
    ASSERT_TRUE(opened.hasValue());
    const int brokenAfterOpening = linksToPlan();
    EXPECT_EQ(brokenAfterOpening, 0);
    EXPECT_EQ(contents(file(noteName(0))), "See [the plan](Roadmap.md) and [[Roadmap]].\n");
    EXPECT_EQ(contents(file(noteName(linking - 1))), "See [the plan](Roadmap.md) and [[Roadmap]].\n");
    EXPECT_FALSE((*opened)->takeLinksLeft());
    EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
    (*opened)->close();
    std::printf("killed after %lld ms: %d links broken, %d after the next opening\n", static_cast<long long>(killedAt),
                brokenByTheKill, brokenAfterOpening);
}

}  // namespace
