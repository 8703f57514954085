#include "app/models/project-folder/DiskTrash.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-folder/tests/DiskWritingTestSupport.h"
#include "app/models/project-folder/tests/FreshStateFolder.h"
#include "platform/rooted-fs/tests/OtherProcess.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <random>

#include <signal.h>
#include <sys/wait.h>

namespace pennwick {
namespace trashKillTest {

using namespace testpaths;

constexpr int notes = 300;
// Trashing and putting back, twice each.
constexpr int rounds = 4;

QString noteName(int i) { return QStringLiteral("Notes/Note %1.md").arg(i, 3, 10, QLatin1Char('0')); }
QString pictureName(int i) { return QStringLiteral("Notes/Attachments/Pic-%1.png").arg(i, 3, 10, QLatin1Char('0')); }

// A program that moves 300 notes with their pictures to the trash, or puts them back,
// killed at a moment of the test's choosing: the next opening of the project finishes
// what it began.
class TrashKill : public testing::DiskWritingFixture {
protected:
    void SetUp() override
    {
        DiskWritingFixture::SetUp();
        ASSERT_TRUE(state.isValid());
    }

    // Every note shows a picture of its own; one note that stays shows the first as well.
    void makeProject() const
    {
        empty();
        for (int i = 0; i < notes; ++i) {
            write(noteName(i), "![pic](Attachments/" + QFileInfo(pictureName(i)).fileName().toUtf8() + ")\n");
            write(pictureName(i), "png " + QByteArray::number(i));
        }
        write(QStringLiteral("Keep.md"), "![pic](Notes/Attachments/Pic-000.png)\n");
    }
    static std::vector<ProjectItem> items()
    {
        std::vector<ProjectItem> all;
        for (int i = 0; i < notes; ++i)
            all.push_back(noteItem(noteName(i)));
        return all;
    }
    static std::vector<TrashedItem> trashed()
    {
        std::vector<TrashedItem> all;
        for (int i = 0; i < notes; ++i)
            all.push_back({noteItem(noteName(i)), noteItem(QStringLiteral(".trash/") + noteName(i))});
        return all;
    }
    int filesInTrash() const
    {
        int count = 0;
        for (QDirIterator it(at(QStringLiteral(".trash")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++count;
        return count;
    }

    // The child trashes (or puts back) on this thread alone until it is killed once
    // `killAt` files lie in the trash (or have left it); whether the kill came first.
    bool runKilled(bool puttingBack, int killAt)
    {
        const pid_t child = testing::forkWhenOthersSleep();
        if (child == 0) {
            auto folder = RootedFolder::open(root);
            if (!folder)
                ::_exit(2);
            FolderReader own(*folder);
            const CancelToken never;
            const DiskWriting writing {**folder, own, never, [](std::vector<LibraryEvent>) {}};
            const RelocationRecord record = RelocationRecord::forProject((*folder)->canonicalPath(), QStringLiteral("trash"));
            DiskTrash trash(writing, &record);
            const bool done = puttingBack ? trash.putBack(trashed()).hasValue() : trash.trash(items()).hasValue();
            ::_exit(done ? 0 : 3);
        }
        const int before = filesInTrash();
        int status = 0;
        QElapsedTimer clock;
        clock.start();
        while (std::abs(filesInTrash() - before) < killAt && clock.elapsed() < 60'000) {
            if (::waitpid(child, &status, WNOHANG) == child)
                return false;  // done before the kill
            ::usleep(100);
        }
        ::kill(child, SIGKILL);
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFSIGNALED(status);
    }

    void openAgain()
    {
        auto opened = ProjectFolder::openNow(root);
        ASSERT_TRUE(opened.hasValue());
        EXPECT_FALSE((*opened)->takeLinksLeft());
        (*opened)->close();
        EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
    }

    // Every note and its picture once, all at one end; the picture the staying note shows
    // also where it was.
    void expectAll(bool inTrash, int round) const
    {
        const QString there = inTrash ? QStringLiteral(".trash/") : QString();
        const QString other = inTrash ? QString() : QStringLiteral(".trash/");
        for (int i = 0; i < notes; ++i) {
            ASSERT_TRUE(exists(there + noteName(i))) << noteName(i).toStdString() << ", round " << round;
            ASSERT_FALSE(exists(other + noteName(i))) << noteName(i).toStdString() << ", round " << round;
            ASSERT_EQ(contents(there + pictureName(i)), "png " + QByteArray::number(i))
                << pictureName(i).toStdString() << ", round " << round;
            if (i > 0) {
                ASSERT_FALSE(exists(other + pictureName(i))) << pictureName(i).toStdString() << ", round " << round;
            }
        }
        EXPECT_TRUE(exists(pictureName(0)));
        EXPECT_EQ(contents(QStringLiteral("Keep.md")), "![pic](Notes/Attachments/Pic-000.png)\n");
    }

    const testing::FreshStateFolder state;
};

TEST_F(TrashKill, AMoveToTheTrashOrAPutBackKilledMidwayIsFinishedAtTheNextOpening)
{
    std::mt19937 random(20261217);
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool puttingBack = round % 2 == 1;
        makeProject();
        if (puttingBack) {
            ASSERT_TRUE(DiskTrash(*disk).trash(items()));
        }
        // Anywhere among the 300 notes and, after them, the 300 pictures.
        const int killAt = std::uniform_int_distribution<int>(1, 2 * notes - 1)(random);
        killed += runKilled(puttingBack, killAt) ? 1 : 0;
        openAgain();
        expectAll(!puttingBack, round);
    }
    EXPECT_GT(killed, 0) << "every write ended before its kill";
    std::printf("%d of %d writes killed midway\n", killed, rounds);
}

// A record that names a place outside the trash for a trashed item is not acted on.
TEST_F(TrashKill, ARecordThatLeadsOutOfItsPlaceIsRefused)
{
    write(QStringLiteral("Notes/Plan.md"), "plan");
    const TrashIntent intent {TrashIntent::Kind::trash, {{noteItem(u"Notes/Plan.md"_qs), noteItem(u"Other/Plan.md"_qs)}}, {}};
    EXPECT_FALSE(DiskTrash(*disk).complete(intent));
    EXPECT_TRUE(exists(QStringLiteral("Notes/Plan.md")));
    EXPECT_FALSE(exists(QStringLiteral("Other/Plan.md")));
}

}  // namespace trashKillTest
}  // namespace pennwick
