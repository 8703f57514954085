#pragma once

#include "app/models/organizer/tests/OrganizerHarness.h"
#include "app/models/project-folder/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>

namespace pennwick::testing {

// The window's models over a project on disk. The open note is read and saved through a
// folder of its own whose faults the test sets; the moves go through the project folder.
class OrganizerOnDisk : public OrganizerHarness {
protected:
    void SetUp() override
    {
        OrganizerHarness::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        OrganizerHarness::TearDown();
        if (disk)
            disk->close();
    }

    // The project's folder: a temporary one unless a test names another before opening it.
    QString root() const { return root_.isEmpty() ? dir.path() : root_; }
    QString file(const QString& relative) const { return QDir(root()).filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(file(relative)).path());
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents(const QString& relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void openDisk()
    {
        auto opened = ProjectFolder::openNow(root());
        ASSERT_TRUE(opened.hasValue());
        disk = *opened;
        auto rooted = RootedFolder::open(root());
        ASSERT_TRUE(rooted.hasValue());
        noteFolder = *rooted;
        openNote.useFolder(noteFolder);
        project.installPort(disk);
        project.setState(ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite));
        library.begin(disk);
        ASSERT_TRUE(waitUntil([&] { return check.canOrganize(); }));
    }
    void showOnDisk(const NotePath& path)
    {
        QCoro::waitFor(openNote.show(path, disk));
        ASSERT_TRUE(openNote.state().isOpen(path));
    }
    NoteDocument& document() { return *openNote.state().document(); }
    void typeAtEnd(const QString& text)
    {
        QTextCursor cursor(document().textDocument());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    void runWrite(const Organizer::Task& task)
    {
        ASSERT_TRUE(task);
        ASSERT_TRUE(waitUntil([&] { return task->isFinished(); }));
        EXPECT_FALSE(writes.failure().has_value());
    }

    QTemporaryDir dir;
    QString root_;
    std::shared_ptr<ProjectFolder> disk;
    std::shared_ptr<RootedFolder> noteFolder;
};

}  // namespace pennwick::testing
