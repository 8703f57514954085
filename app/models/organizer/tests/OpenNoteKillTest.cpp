// A move of the open note's folder, in a program killed at one moment of it: the next
// opening of the project leaves every note's links right, the open note's among them.
#include "app/models/organizer/tests/OrganizerOnDisk.h"
#include "app/models/project-folder/RelocationRecord.h"
#include "app/models/project-folder/tests/FreshStateFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include <signal.h>

namespace openNoteKillTest {

using namespace pennwick;
using namespace pennwick::testing;
using testpaths::folder;
using testpaths::note;

// What the killed program is given.
constexpr const char* rootVariable = "PENNWICK_KILLED_MOVE_ROOT";
constexpr const char* momentVariable = "PENNWICK_KILLED_MOVE_MOMENT";
constexpr const char* markerVariable = "PENNWICK_KILLED_MOVE_MARKER";
constexpr const char* whatVariable = "PENNWICK_KILLED_MOVE_WHAT";

const QByteArray openText = "Up to [top](Trip.md#top), see [inbox](../Inbox.md)";
const QByteArray inboxText = "See [the trip](A/Trip.md).\n";
// When the open note moves with another note of its folder, rather than with the folder.
const QByteArray inboxTwoText = "See [the trip](A/Trip.md) and [the plan](A/Plan.md).\n";

// Tells the test that the program stands where it is to be killed, and waits there.
[[noreturn]] void stopHere(const QString& marker)
{
    QFile told(marker);
    if (told.open(QIODevice::WriteOnly))
        told.close();
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The program that is killed: the open note A/Trip.md, with an edit, goes with its folder
// into B (or with A/Plan.md into B/C) while Inbox.md links to it; it stops at the moment
// it was told and waits there.
class KilledMove : public OrganizerOnDisk {};

TEST_F(KilledMove, StopsWhereToldUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(rootVariable))
        GTEST_SKIP() << "the program OpenNoteKill starts and kills";
    root_ = qEnvironmentVariable(rootVariable);
    const QString moment = qEnvironmentVariable(momentVariable);
    const QString marker = qEnvironmentVariable(markerVariable);
    const bool notes = qEnvironmentVariable(whatVariable) == u"notes";
    const QString openAfter = notes ? QStringLiteral("B/C/Trip.md") : QStringLiteral("B/A/Trip.md");
    openDisk();
    showOnDisk(note("A/Trip.md"));

    const auto rewriting = std::make_shared<std::atomic<bool>>(false);
    if (moment == u"moving") {
        disk->setFileFaults([marker, notes](FileStep step, const RootedPath& path) {
            if (step == FileStep::move && path.name() == (notes ? u"Plan.md" : u"A"))
                stopHere(marker);
            return 0;
        });
    } else if (moment == u"moved") {
        // Stopped right after the open note's file reached its new place.
        const QString root = root_;
        disk->setFileFaults([marker, root, openAfter](FileStep step, const RootedPath& path) {
            if (step == FileStep::move && path.name() == u"Trip.md"
                && QFile::rename(root + QStringLiteral("/A/Trip.md"), root + u'/' + openAfter))
                stopHere(marker);
            return 0;
        });
    } else if (moment == u"rewriting") {
        disk->setFileFaults([rewriting](FileStep step, const RootedPath& path) {
            if (step != FileStep::replace || path.name() != u"Inbox.md")
                return 0;
            *rewriting = true;
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        });
    } else if (moment == u"saving") {
        noteFolder->setFaults([marker](FileStep step, const RootedPath& path) {
            if (step == FileStep::replace && path.components.startsWith(QStringLiteral("B")))
                stopHere(marker);
            return 0;
        });
    }

    typeAtEnd(QStringLiteral(" typed before"));
    const Organizer::Task moving = notes ? organizer.moveNotes({note("A/Trip.md"), note("A/Plan.md")}, folder("B/C"))
                                         : organizer.moveFolder(folder("A"), folder("B"));
    ASSERT_TRUE(moving);
    if (moment == u"rewriting") {
        // The open note's file has reached its new place, and its autosave writes there
        // the links of the old one, as the editor still holds them.
        ASSERT_TRUE(waitUntil([&] { return rewriting->load(); }, 30000));
        typeAtEnd(QStringLiteral(" typed during"));
        ASSERT_TRUE(QCoro::waitFor(document().save()).hasValue());
        ASSERT_TRUE(contents(openAfter).endsWith("typed during"));
        stopHere(marker);
    }
    waitUntil([] { return false; }, 60000);
    FAIL() << "never stopped where told";
}

// Without a kill the record goes once the open note's document saved its new links. While
// that save fails it stays, and a program stopped then, the links only in its editor, has
// them rewritten in the file at the next opening.
class RecordAfterMove : public OrganizerOnDisk, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordAfterMove, GoesOnceTheOpenNoteSavedItsNewLinks)
{
    const bool saveFails = GetParam();
    const FreshStateFolder state;
    ASSERT_TRUE(state.isValid());
    write(QStringLiteral("Inbox.md"), inboxText);
    write(QStringLiteral("A/Trip.md"), openText);
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();
    showOnDisk(note("A/Trip.md"));
    if (saveFails)
        noteFolder->setFaults([](FileStep step, const RootedPath& path) {
            return step == FileStep::replace && path.components.startsWith(QStringLiteral("B")) ? ENOSPC : 0;
        });
    runWrite(organizer.moveFolder(folder("A"), folder("B")));
    const QByteArray moved = "Up to [top](Trip.md#top), see [inbox](../../Inbox.md)";
    EXPECT_EQ(document().text(), QString::fromUtf8(moved));
    const QStringList records = QDir(RelocationRecord::stateFolder()).entryList(QDir::Files);
    if (!saveFails) {
        EXPECT_TRUE(records.isEmpty()) << records.join(u' ').toStdString();
        EXPECT_EQ(contents(QStringLiteral("B/A/Trip.md")), moved);
        return;
    }
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(contents(QStringLiteral("B/A/Trip.md")), openText);
    auto again = ProjectFolder::openNow(root());
    ASSERT_TRUE(again.hasValue());
    (*again)->close();
    EXPECT_EQ(contents(QStringLiteral("B/A/Trip.md")), moved);
    EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
    noteFolder->setFaults({});
}

INSTANTIATE_TEST_SUITE_P(Saves, RecordAfterMove, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Failing") : std::string("Passing"); });

struct TwoMovesCase {
    const char* name;
    std::function<Organizer::Task(Organizer&)> second;
    const char* openAfter;  // where the open note is after the second move
    QByteArray expected;    // what the next opening leaves in its file
};

const TwoMovesCase twoMovesCases[] = {
    {"AnotherLinkedNoteRenamed",
     [](Organizer& o) { return o.rename(ProjectItem::note(note("Plan.md")), QStringLiteral("Goal")); }, "A/Trip.md",
     "See [inbox](../Tray.md), [plan](../Goal.md)"},
    {"TheOpenNoteMoved", [](Organizer& o) { return o.moveFolder(folder("A"), folder("B")); }, "B/A/Trip.md",
     "See [inbox](../../Tray.md), [plan](../../Plan.md)"},
    // Nothing of the open note changes with the second move: the first's links still wait.
    {"AnUnlinkedNoteRenamed",
     [](Organizer& o) { return o.rename(ProjectItem::note(note("Other.md")), QStringLiteral("Else")); }, "A/Trip.md",
     "See [inbox](../Tray.md), [plan](../Plan.md)"},
};

void PrintTo(const TwoMovesCase& c, std::ostream* out) { *out << c.name; }

class RecordAfterTwoMoves : public OrganizerOnDisk, public ::testing::WithParamInterface<TwoMovesCase> {};

// The open note cannot save its new links, and a second move comes before it can: a
// program stopped then has its file given the links of both moves at the next opening.
TEST_P(RecordAfterTwoMoves, TheNextOpeningGivesTheOpenNoteTheLinksOfBoth)
{
    const TwoMovesCase& c = GetParam();
    const FreshStateFolder state;
    ASSERT_TRUE(state.isValid());
    write(QStringLiteral("Inbox.md"), "in");
    write(QStringLiteral("Plan.md"), "plan");
    write(QStringLiteral("Other.md"), "other");
    const QByteArray before = "See [inbox](../Inbox.md), [plan](../Plan.md)";
    write(QStringLiteral("A/Trip.md"), before);
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();
    showOnDisk(note("A/Trip.md"));
    noteFolder->setFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? ENOSPC : 0; });
    runWrite(organizer.rename(ProjectItem::note(note("Inbox.md")), QStringLiteral("Tray")));
    runWrite(c.second(organizer));
    ASSERT_TRUE(openNote.state().isOpen(note(c.openAfter)));
    EXPECT_EQ(document().text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(contents(QString::fromLatin1(c.openAfter)), before);

    auto again = ProjectFolder::openNow(root());
    ASSERT_TRUE(again.hasValue());
    (*again)->close();
    EXPECT_EQ(contents(QString::fromLatin1(c.openAfter)), c.expected);
    EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
    noteFolder->setFaults({});
}

INSTANTIATE_TEST_SUITE_P(Saves, RecordAfterTwoMoves, ::testing::ValuesIn(twoMovesCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KillCase {
    const char* name;
    const char* what;    // "folder": A goes into B; "notes": A/Trip.md and A/Plan.md go into B/C
    const char* moment;  // where the program stops
    QByteArray openNote;  // where the open note is then, and what it holds
    QByteArray openText;
    QByteArray inboxText;
};

const QByteArray deeper = "Up to [top](Trip.md#top), see [inbox](../../Inbox.md)";

const KillCase killCases[] = {
    {"moving", "folder", "moving", "A/Trip.md", openText + " typed before", inboxText},
    {"rewriting", "folder", "rewriting", "B/A/Trip.md", deeper + " typed before typed during",
     "See [the trip](B/A/Trip.md).\n"},
    {"saving", "folder", "saving", "B/A/Trip.md", deeper + " typed before", "See [the trip](B/A/Trip.md).\n"},
    // The open note moves alone first, the other note after it.
    {"notesOpenMoved", "notes", "moved", "B/C/Trip.md", deeper + " typed before",
     "See [the trip](B/C/Trip.md) and [the plan](A/Plan.md).\n"},
    {"notesMoving", "notes", "moving", "B/C/Trip.md", deeper + " typed before",
     "See [the trip](B/C/Trip.md) and [the plan](A/Plan.md).\n"},
    {"notesRewriting", "notes", "rewriting", "B/C/Trip.md", deeper + " typed before typed during",
     "See [the trip](B/C/Trip.md) and [the plan](B/C/Plan.md).\n"},
    {"notesSaving", "notes", "saving", "B/C/Trip.md", deeper + " typed before",
     "See [the trip](B/C/Trip.md) and [the plan](B/C/Plan.md).\n"},
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class OpenNoteKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(OpenNoteKill, TheNextOpeningLeavesEveryLinkRight)
{
    const KillCase& c = GetParam();
    const FreshStateFolder state;
    ASSERT_TRUE(state.isValid());
    QTemporaryDir project;
    QTemporaryDir side;
    ASSERT_TRUE(project.isValid() && side.isValid());
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(project.filePath(relative)).path());
        QFile f(project.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto contents = [&](const QString& relative) {
        QFile f(project.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const bool notes = c.what == std::string_view("notes");
    write(QStringLiteral("Inbox.md"), notes ? inboxTwoText : inboxText);
    write(QStringLiteral("A/Trip.md"), openText);
    if (notes)
        write(QStringLiteral("A/Plan.md"), "plan");
    ASSERT_TRUE(QDir().mkpath(project.filePath(notes ? QStringLiteral("B/C") : QStringLiteral("B"))));

    const QString marker = side.filePath(QStringLiteral("stopped"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(rootVariable), project.path());
    environment.insert(QString::fromLatin1(momentVariable), QString::fromLatin1(c.moment));
    environment.insert(QString::fromLatin1(markerVariable), marker);
    environment.insert(QString::fromLatin1(whatVariable), QString::fromLatin1(c.what));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=KilledMove.StopsWhereToldUntilKilled")});
    ASSERT_TRUE(program.waitForStarted());
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(marker) && program.state() == QProcess::Running && !deadline.hasExpired())
        program.waitForFinished(20);
    ASSERT_TRUE(QFileInfo::exists(marker)) << program.readAll().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));
    ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);

    auto opened = ProjectFolder::openNow(project.path());
    ASSERT_TRUE(opened.hasValue());
    EXPECT_FALSE((*opened)->takeLinksLeft());
    (*opened)->close();
    const QString open = QString::fromLatin1(c.openNote);
    EXPECT_EQ(contents(open).toStdString(), c.openText.toStdString());
    EXPECT_EQ(contents(QStringLiteral("Inbox.md")).toStdString(), c.inboxText.toStdString());
    EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moments, OpenNoteKill, ::testing::ValuesIn(killCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace openNoteKillTest
