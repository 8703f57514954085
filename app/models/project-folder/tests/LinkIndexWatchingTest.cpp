#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "platform/app-log/RecordingSink.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace pennwick {
namespace linkIndexWatchingTest {

using namespace testing;
using port_contract::await;

class LinkIndexWatchingTest : public ProjectFixture {
protected:
    QByteArray read(const QString& relative) const
    {
        QFile file(at(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // The rewriting of a rename over every note on disk, as the organizer makes it.
    LinkRewriting rewriting(const Relocation& relocation) const
    {
        std::vector<NotePath> notes;
        for (QDirIterator it(root, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            notes.push_back(testpaths::note(QDir(root).relativeFilePath(it.next())));
        return LinkRewriting(relocation, WikiTargets(notes, {}), {notes.begin(), notes.end()}, {}, {});
    }
    QString linksLine() const
    {
        QString last;
        for (const QString& m : log.messages(AppLog::Category::app))
            if (m.startsWith(u"links: "))
                last = m;
        return last;
    }

    AppLog::RecordingSink log;
};

// Another program adds a link to a note and the user renames its target at once, before
// the folder has read the note again: the new link is rewritten all the same, in every
// form, whether the note's folder is watched or looked at on a timer, and without every
// note being read.
TEST_F(LinkIndexWatchingTest, ALinkAddedOutsideJustBeforeARenameIsRewritten)
{
    struct Case {
        const char* written;
        const char* rewritten;
    };
    const std::vector<Case> forms = {
        {"See [the plan](../Projects/Plan.md#goals).\n", "See [the plan](../Projects/Roadmap.md#goals).\n"},
        {"See [[Plan|the plan]].\n", "See [[Roadmap|the plan]].\n"},
        {"See [p](../Projects/Pl%61n.md) and <b>.\n", "See [p](../Projects/Roadmap.md) and <b>.\n"},
        {"See [p].\n\n[p]: <../Projects/Plan.md> \"Plan\"\n", "See [p].\n\n[p]: <../Projects/Roadmap.md> \"Plan\"\n"},
    };
    for (const bool watched : {true, false}) {
        for (const Case& form : forms) {
            SCOPED_TRACE(std::string(watched ? "watched: " : "on a timer: ") + form.written);
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            write(QStringLiteral("Projects/Plan.md"), "# Plan\n\n## Goals\n");
            write(QStringLiteral("Deep/Linker.md"), "No link yet.\n");
            for (int k = 0; k < 20; ++k)
                write(QStringLiteral("Deep/Other %1.md").arg(k), "[o](../Projects/Elsewhere.md)\n");
            // Read long enough after the notes were written to be trusted.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            WatcherOptions watching;
            watching.pollRound = std::chrono::minutes(10);
            if (!watched)
                watching.watchLimit = 1;  // the top alone; the folders below are on the timer
            auto project = open(watching);
            FolderListener listener(*project);
            ASSERT_TRUE(listener.waitForLoaded());
            // The watcher's own walk of the tree done, as long after opening.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));

            write(QStringLiteral("Deep/Linker.md"), form.written);
            const NotePath plan = testpaths::note(QStringLiteral("Projects/Plan.md"));
            const NotePath roadmap = testpaths::note(QStringLiteral("Projects/Roadmap.md"));
            const Relocation relocation = Relocation::notes({{plan, roadmap}});
            ASSERT_TRUE(await(project->relocate({{ProjectItem::note(plan), ProjectItem::note(roadmap)}},
                                                {{plan, roadmap}}, rewriting(relocation), {})));

            EXPECT_EQ(read(QStringLiteral("Deep/Linker.md")), QByteArray(form.rewritten));
            const QString line = linksLine();
            EXPECT_TRUE(line.startsWith(u"links: index, ")) << line.toStdString();
            EXPECT_LT(line.section(u' ', 2, 2).toInt(), 20) << line.toStdString();
            project->close();
            opened.clear();
            ASSERT_TRUE(waitUntil([] { return FolderWatcher::runningCount() == 0; }));
        }
    }
}

// A sync tool lays down a burst of changed and new notes just before the rename, as rsync
// does (each written to a temporary name, then renamed over the note): every link in the
// burst is rewritten, none trusted from what the index read before.
TEST_F(LinkIndexWatchingTest, ABurstOfNotesSyncedInJustBeforeARenameIsRewrittenWhole)
{
    constexpr int changed = 150;
    constexpr int added = 50;
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "on a timer");
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        write(QStringLiteral("Projects/Plan.md"), "# Plan\n");
        for (int k = 0; k < changed; ++k)
            write(QStringLiteral("Deep/Other %1.md").arg(k), "No link yet.\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QTemporaryDir staging;
        ASSERT_TRUE(staging.isValid());
        const auto stage = [&](const QString& relative, const QByteArray& bytes) {
            QDir().mkpath(QFileInfo(staging.filePath(relative)).path());
            QFile file(staging.filePath(relative));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        for (int k = 0; k < changed; ++k)
            stage(QStringLiteral("Deep/Other %1.md").arg(k), "See [the plan](../Projects/Plan.md), changed.\n");
        for (int k = 0; k < added; ++k)
            stage(QStringLiteral("Synced/Note %1.md").arg(k), "See [[Plan]].\n");

        WatcherOptions watching;
        watching.pollRound = std::chrono::minutes(10);
        if (!watched)
            watching.watchLimit = 1;
        auto project = open(watching);
        FolderListener listener(*project);
        ASSERT_TRUE(listener.waitForLoaded());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        ASSERT_EQ(QProcess::execute(QStringLiteral("rsync"), {QStringLiteral("-r"), staging.path() + u'/', root + u'/'}), 0);
        const NotePath plan = testpaths::note(QStringLiteral("Projects/Plan.md"));
        const NotePath roadmap = testpaths::note(QStringLiteral("Projects/Roadmap.md"));
        const Relocation relocation = Relocation::notes({{plan, roadmap}});
        ASSERT_TRUE(await(project->relocate({{ProjectItem::note(plan), ProjectItem::note(roadmap)}}, {{plan, roadmap}},
                                            rewriting(relocation), {})));

        for (int k = 0; k < changed; ++k)
            EXPECT_EQ(read(QStringLiteral("Deep/Other %1.md").arg(k)),
                      QByteArray("See [the plan](../Projects/Roadmap.md), changed.\n"))
                << k;
        for (int k = 0; k < added; ++k)
            EXPECT_EQ(read(QStringLiteral("Synced/Note %1.md").arg(k)), QByteArray("See [[Roadmap]].\n")) << k;
        project->close();
        opened.clear();
        ASSERT_TRUE(waitUntil([] { return FolderWatcher::runningCount() == 0; }));
    }
}

}  // namespace linkIndexWatchingTest
}  // namespace pennwick
