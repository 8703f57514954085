// A seeded run of random actions on the program's window over a small project (see
// RandomActionRun.h). After every action the window must still answer; at checkpoints every
// note on disk must hold what the actions explain, and the listing show what the disk holds.
//
//   export PENNWICK_RANDOM_ACTIONS=20000 PENNWICK_RANDOM_SEED=7
//   build/dev/app/journeys/pennwick_journeys_tests --gtest_filter='RandomActions.*'
//
// Without PENNWICK_RANDOM_ACTIONS the run is skipped (CTest runs it as pennwick_random_actions).
// The run writes its actions to a file as it goes, named at its start and in a failure;
//
//   PENNWICK_RANDOM_ACTIONS_REPLAY=/tmp/pennwick-random-actions-seed-7.log
//
// runs exactly those actions again. PENNWICK_RANDOM_ACTIONS_LOG_DIR says where the file goes.
#include "app/journeys/tests/RandomActionRun.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <iostream>

using namespace pennwick;
using namespace pennwick::journeys;

namespace randomActions {

int numberFrom(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The actions of a run, kept in a file line by line as they start, so that a crash leaves
// them too; the file goes when the run passed.
class LogFile {
public:
    explicit LogFile(const QString& name)
    {
        const QString dir = qEnvironmentVariable("PENNWICK_RANDOM_ACTIONS_LOG_DIR", QDir::tempPath());
        QDir().mkpath(dir);
        path_ = QDir(dir).filePath(QStringLiteral("pennwick-random-actions-%1-%2.log")
                                       .arg(name)
                                       .arg(QCoreApplication::applicationPid()));
        std::cout << "random actions: the log is " << path_.toStdString() << std::endl;
    }
    ~LogFile()
    {
        if (!::testing::Test::HasFailure())
            QFile::remove(path_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(const RandomActionRun& run) const
    {
        QFile out(path_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(run.numberedLog().toUtf8());
    }
    std::string replay() const
    {
        return "; the actions are in " + path_.toStdString() + " (PENNWICK_RANDOM_ACTIONS_REPLAY=" +
               path_.toStdString() + " runs them again)";
    }

private:
    QString path_;
};

// One run of the window: `count` actions chosen from the seed, or the actions of `replaying`
// when it has any; its log.
QStringList runActions(std::uint64_t seed, int count, const QStringList& replaying, const QString& name)
{
    const LogFile file(name);
    Journey j(randomActionsProject());
    RandomActionRun run(j, seed);
    QStringList actions = replaying;
    QString end;
    if (!actions.isEmpty() && RandomActionRun::isEnd(actions.last()))
        end = actions.takeLast();
    const int total = actions.isEmpty() ? count : int(actions.size());
    for (int done = 1; done <= total; ++done) {
        const bool answered = actions.isEmpty() ? run.step() : run.replay(actions[done - 1]);
        file.write(run);
        if (!answered) {
            ADD_FAILURE() << "the window stopped answering" << file.replay();
            return run.log();
        }
        if (done % 250 == 0 || done == total) {
            QString why;
            if (!run.check(&why)) {
                ADD_FAILURE() << why.toStdString() << file.replay();
                return run.log();
            }
        }
        if (::testing::Test::HasFatalFailure())
            return run.log();
    }
    // The program ends as a user quits it: right after the last action when that is sound,
    // else once its saves have landed.
    if (replaying.isEmpty())
        end = run.chooseEnd();
    if (!end.isEmpty()) {
        run.end(end);
        file.write(run);
        QString why;
        EXPECT_TRUE(run.compareAfterTheEnd(&why)) << why.toStdString() << file.replay();
    }
    if (::testing::Test::HasFailure())
        std::cout << "random actions: failed" << file.replay() << std::endl;
    return run.log();
}

QStringList readLog(const QString& path)
{
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    return RandomActionRun::actionsOf(QString::fromUtf8(in.readAll()));
}

TEST(RandomActions, TheWindowAnswersAndTheNotesHoldWhatTheActionsExplain)
{
    const QString replaying = qEnvironmentVariable("PENNWICK_RANDOM_ACTIONS_REPLAY");
    const int actions = numberFrom("PENNWICK_RANDOM_ACTIONS", 0);
    if (actions <= 0 && replaying.isEmpty())
        GTEST_SKIP() << "PENNWICK_RANDOM_ACTIONS is not set";
    const auto seed = std::uint64_t(numberFrom("PENNWICK_RANDOM_SEED", 1));
    if (!replaying.isEmpty()) {
        const QStringList log = readLog(replaying);
        ASSERT_FALSE(log.isEmpty()) << replaying.toStdString() << " holds no actions";
        std::cout << "random actions: replaying " << log.size() << " actions of " << replaying.toStdString() << "\n";
        runActions(seed, 0, log, QStringLiteral("replay"));
        return;
    }
    std::cout << "random actions: seed " << seed << ", " << actions << " actions\n";
    runActions(seed, actions, {}, QStringLiteral("seed-%1").arg(seed));
}

// A seed takes the same path each time, whatever the machine's speed, and its log replays
// that path: a failure found once is found again.
TEST(RandomActionsReplay, ASeedTakesTheSamePathTwiceAndItsLogTakesItAgain)
{
    const int actions = numberFrom("PENNWICK_RANDOM_REPLAY_ACTIONS", 200);
    const std::uint64_t seed = 7;
    const QStringList first = runActions(seed, actions, {}, QStringLiteral("seed-7-first"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QStringList second = runActions(seed, actions, {}, QStringLiteral("seed-7-second"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(first, second);
    const QStringList replayed = runActions(seed, 0, first, QStringLiteral("seed-7-replayed"));
    EXPECT_EQ(first, replayed);
}

TEST(RandomActionsReplay, ALogReadsBackAsItsActions)
{
    const QStringList actions = RandomActionRun::actionsOf(QStringLiteral(
        "random actions: seed 7, 3 actions\n  1: click row Work/Plans.md\n     Trip.md deleted\n"
        "2: type ' w1'\n  3: outside rename of Trip.md to Trip-w2.md\n"));
    EXPECT_EQ(actions, (QStringList{"click row Work/Plans.md", "type ' w1'", "outside rename of Trip.md to Trip-w2.md"}));
}

}  // namespace randomActions
