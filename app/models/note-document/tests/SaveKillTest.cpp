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
