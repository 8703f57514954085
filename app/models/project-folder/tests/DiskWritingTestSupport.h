/*
 * Gives tests of disk writes a project folder to work on and keeps a record of what those writes
 * announce. SetUp creates the project and a sibling folder, opens the project and builds disk on
 * top of it. A test lays out files with write and link, runs a write through disk, then checks the
 * files with contents and exists and the announcements with sent and described. The function
 * handed to disk passes each announcement through flatten, so events holds single events in the
 * order they were sent.
 */
#pragma once

#include "app/models/project-folder/DiskWriting.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace pennwick::testing {

// A project folder in a temporary folder, with the rooted folder, the reader and the
// token the folder's writes work with; what a write broadcasts is kept, batches opened.
class DiskWritingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        // The canonical path has symbolic links resolved, so root and outside stay true paths even
        // where the system's temporary folder is itself reached through a link.
        root = QDir(temporary.path()).canonicalPath() + QStringLiteral("/Project");
        outside = QDir(temporary.path()).canonicalPath() + QStringLiteral("/Outside");
        ASSERT_TRUE(QDir().mkpath(root));
        ASSERT_TRUE(QDir().mkpath(outside));
        auto opened = RootedFolder::open(root);
        ASSERT_TRUE(opened);
        rooted = std::move(*opened);
        reader = std::make_unique<FolderReader>(rooted);
        // Comes last because it dereferences rooted and reader. The parameter hides the member of
        // the same name, hence this->events below.
        disk.emplace(DiskWriting{*rooted, *reader, cancel, [this](std::vector<LibraryEvent> events) {
                                     ++broadcasts;
                                     for (LibraryEvent& e : events)
                                         flatten(std::move(e));
                                     // A batch of three followed by a single event gives {3, 4}
                                     // here with broadcasts at 2.
                                     noticeEnds.push_back(this->events.size());
                                 }});
    }

    QString at(const QString& relative) const { return root + u'/' + relative; }
    // Everything inside the project removed; the project folder itself stays open.
    void empty() const
    {
        const QDir project(root);
        // Hidden and System bring in dot files and dangling links too. A link to a folder also
        // counts as isDir, so links are told apart and removed as files; removing them recursively
        // would empty the folder they point to, such as outside.
        for (const QString& name : project.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
            if (QFileInfo(at(name)).isDir() && !QFileInfo(at(name)).isSymLink())
                QDir(at(name)).removeRecursively();
            else
                QFile::remove(at(name));
    }
    void write(const QString& relative, const QByteArray& bytes) const { writeFile(at(relative), bytes); }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    QByteArray contents(const QString& relative) const
    {
        QFile file(at(relative));
        // The marker keeps a file that cannot be opened apart from an empty one, which gives empty
        // bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // QFileInfo::exists follows links and is false for one whose target is gone, so the link
    // itself is asked about as well.
    bool exists(const QString& relative) const { return QFileInfo(at(relative)).exists() || QFileInfo(at(relative)).isSymLink(); }
    void link(const QString& target, const QString& relative) const
    {
        QDir().mkpath(QFileInfo(at(relative)).path());
        ASSERT_TRUE(QFile::link(target, at(relative)));
    }

    bool sent(LibraryEvent::Kind kind, const std::function<bool(const LibraryEvent&)>& test = {}) const
    {
        // Without a test, an event of the right kind is enough. Asking for the batch kind finds
        // nothing, as flatten records only what batches hold.
        return std::any_of(events.begin(), events.end(),
                           [&](const LibraryEvent& e) { return e.kind() == kind && (!test || test(e)); });
    }
    // The kinds sent, in order, with their paths: "noteGone A.md", "folderRead B", ...
    QStringList described() const
    {
        QStringList out;
        for (const LibraryEvent& e : events) {
            switch (e.kind()) {
            case LibraryEvent::Kind::noteRead: out << u"noteRead "_qs + e.entry().path.description(); break;
            case LibraryEvent::Kind::noteGone: out << u"noteGone "_qs + e.notePath().description(); break;
            case LibraryEvent::Kind::folderRead: out << u"folderRead "_qs + e.folder().description(); break;
            case LibraryEvent::Kind::folderGone: out << u"folderGone "_qs + e.folder().description(); break;
            case LibraryEvent::Kind::imageGone: out << u"imageGone "_qs + e.image().description(); break;
            case LibraryEvent::Kind::trashRead: out << u"trashRead"_qs; break;
            default: out << u"other"_qs; break;
            }
        }
        return out;
    }

    QTemporaryDir temporary;
    QString root;
    QString outside;  // a folder beside the project, which nothing may reach
    std::shared_ptr<RootedFolder> rooted;
    std::unique_ptr<FolderReader> reader;
    CancelToken cancel;
    std::optional<DiskWriting> disk;
    std::vector<LibraryEvent> events;
    int broadcasts = 0;
    std::vector<std::size_t> noticeEnds;  // how many events had been sent after each broadcast
    AppLog::RecordingSink log;

private:
    // Recursion opens batches within batches, in order; an empty batch leaves no trace in events.
    void flatten(LibraryEvent e)
    {
        if (e.kind() == LibraryEvent::Kind::batch)
            for (const LibraryEvent& inner : e.events())
                flatten(inner);
        else
            events.push_back(std::move(e));
    }
};

}  // namespace pennwick::testing
