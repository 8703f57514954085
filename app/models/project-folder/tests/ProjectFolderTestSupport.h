/*
 * Shared ground for the project folder tests: a project on disk that lives as long as one test,
 * and a listener that records what the folder reports. A test writes files through the fixture,
 * opens the project, and attaches a FolderListener to its event stream. The functions that build
 * event tests, such as folderRead, serve both the listener's waits and plain searches through
 * flat(). On teardown the opened projects are closed and their watchers awaited before the
 * temporary folder goes.
 */
#pragma once

#include "app/models/project-folder/ProjectFolder.h"
#include "testing/ProjectPaths.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace pennwick::testing {

// A listener on the GUI thread, as the library is.
struct FolderListener {
    explicit FolderListener(FolderPort& port) : stream(port.events())
    {
        // Done in the body because the handlers write to seen and ended, which are built after
        // stream. They hold this, so the listener has to stay where it was made.
        stream.consume(&context, [this](LibraryEvent e) { seen.push_back(std::move(e)); }, [this] { ended = true; });
    }

    // Every event received, batches opened up, in order.
    std::vector<LibraryEvent> flat() const
    {
        std::vector<LibraryEvent> out;
        // A std::function and not auto, since the lambda calls itself for batches inside batches.
        // Inner events take the place of their batch, so the order is kept.
        const std::function<void(const LibraryEvent&)> add = [&](const LibraryEvent& e) {
            if (e.kind() == LibraryEvent::Kind::batch)
                for (const LibraryEvent& inner : e.events())
                    add(inner);
            else
                out.push_back(e);
        };
        for (const LibraryEvent& e : seen)
            add(e);
        return out;
    }
    bool saw(const std::function<bool(const LibraryEvent&)>& test) const
    {
        const auto events = flat();
        return std::any_of(events.begin(), events.end(), test);
    }
    // Waits for such an event; the time limit only guards against a hang.
    bool waitFor(const std::function<bool(const LibraryEvent&)>& test)
    {
        // saw() goes through everything since the last clear(), so an event that came before the
        // wait also ends it. Call clear() first to wait for something new.
        return waitUntil([&] { return saw(test); });
    }
    bool waitForLoaded()
    {
        return waitFor([](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::loaded; });
    }
    // Forgets what was received so far.
    void clear() { seen.clear(); }

    QObject context;
    EventStream<LibraryEvent> stream;
    std::vector<LibraryEvent> seen;
    bool ended = false;
};

inline std::function<bool(const LibraryEvent&)> noteRead(const NotePath& note,
                                                         const std::function<bool(const NoteEntry&)>& test = {})
{
    // Captures by value, because the returned function is used after the arguments are gone. An
    // empty test accepts any entry of that note.
    return [=](const LibraryEvent& e) {
        return e.kind() == LibraryEvent::Kind::noteRead && e.entry().path == note && (!test || test(e.entry()));
    };
}
inline std::function<bool(const LibraryEvent&)> noteGone(const NotePath& note)
{
    return [=](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::noteGone && e.notePath() == note; };
}
inline std::function<bool(const LibraryEvent&)> folderRead(const FolderPath& folder)
{
    return [=](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::folderRead && e.folder() == folder; };
}
inline std::function<bool(const LibraryEvent&)> folderGone(const FolderPath& folder)
{
    return [=](const LibraryEvent& e) { return e.kind() == LibraryEvent::Kind::folderGone && e.folder() == folder; };
}

using testpaths::folder;

// A project folder on disk, in a temporary folder of its own.
class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(temporary.isValid());
        // The canonical path has its symbolic links resolved, so paths built from root can be
        // compared with those the system reports.
        root = QDir(temporary.path()).canonicalPath() + QStringLiteral("/Project");
        ASSERT_TRUE(QDir().mkpath(root));
    }

    void TearDown() override
    {
        // Nothing of this test's folders may still be running when the next one starts.
        for (const auto& p : opened)
            p->close();
        opened.clear();
        EXPECT_TRUE(waitUntil([] { return FolderWatcher::runningCount() == 0; }));
    }

    QString at(const QString& relative) const { return root + u'/' + relative; }
    void write(const QString& relative, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
    {
        const QString path = at(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failure here ends write() but not the calling test, which goes on without the file.
        ASSERT_TRUE(file.open(mode)) << path.toStdString();
        file.write(bytes);
    }
    std::shared_ptr<ProjectFolder> open(WatcherOptions watching = {})
    {
        auto opened = ProjectFolder::openNow(root, watching);
        EXPECT_TRUE(opened);
        if (!opened)
            return nullptr;
        // The fixture keeps a share of the folder so that TearDown can close it after the test
        // body has ended. The local variable hides the member of the same name, hence this->.
        this->opened.push_back(*opened);
        return *opened;
    }

    QTemporaryDir temporary;
    QString root;
    std::vector<std::shared_ptr<ProjectFolder>> opened;
};

}  // namespace pennwick::testing
