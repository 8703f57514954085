/*
 * Runs three typed contract suites against a project on disk. DiskPorts writes the seed into a
 * temporary folder, opens it as a project and hands it out as a FolderPort. It keeps its own
 * pointer to the project so that the destructor can close it and wait for the watchers to end.
 */
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/PortMovesContract.h"
#include "platform/folder-watcher/FolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pennwick {
namespace {

// The seeded project in a temporary folder of its own, opened as the window opens one.
struct DiskPorts {
    std::shared_ptr<FolderPort> open(const PortSeed& seed)
    {
        // A null result means that the seed could not be written or the project did not open.
        if (!temporary.isValid())
            return nullptr;
        const QString root = QDir(temporary.path()).canonicalPath() + QStringLiteral("/Contract");
        const auto at = [&](const FolderPath& f) { return QStringList(root) + f.components; };
        QDir().mkpath(root);
        for (const FolderPath& f : seed.folders)
            QDir().mkpath(at(f).join(u'/'));
        for (const PortSeed::Note& n : seed.notes) {
            // A note's folder need not be listed in seed.folders; mkpath also succeeds when it
            // already exists.
            QDir().mkpath(at(n.folder).join(u'/'));
            QFile file((at(n.folder) + QStringList{n.filename}).join(u'/'));
            if (!file.open(QIODevice::WriteOnly) || file.write(n.text.toUtf8()) < 0)
                return nullptr;
        }
        auto opened = ProjectFolder::openNow(root);
        if (!opened)
            return nullptr;
        folder = *opened;
        return folder;
    }

    ~DiskPorts()
    {
        // No watcher of this test may still run when the next one starts.
        if (folder)
            folder->close();
        folder.reset();
        testing::waitUntil([] { return FolderWatcher::runningCount() == 0; });
    }

    // Destroyed after the destructor body, so the directory outlasts the wait for the watchers.
    QTemporaryDir temporary;
    std::shared_ptr<ProjectFolder> folder;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Disk, PortContract, ::testing::Types<DiskPorts>);
INSTANTIATE_TYPED_TEST_SUITE_P(Disk, PortOrganizingContract, ::testing::Types<DiskPorts>);
INSTANTIATE_TYPED_TEST_SUITE_P(Disk, PortMovesContract, ::testing::Types<DiskPorts>);

}  // namespace pennwick
